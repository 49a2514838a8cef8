// Publishing a rewritten file: a complete draft renamed over the target, so a reader meets the
// whole old file or the whole new one. Also drafts of derived results that a newer computation
// may overtake.
#pragma once

#include "framework/caught.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace tavoro {

// A file-system failure with the operating system's error code (errno), 0 when none is known.
class FileSystemError : public std::runtime_error {
public:
    FileSystemError(const QString &message, int osError)
        : std::runtime_error(message.toStdString()), m_osError(osError)
    {
    }
    int osError() const { return m_osError; }

private:
    int m_osError;
};

using FileMover = std::function<void(const QString &draft, const QString &target)>;
using RetrySleeper = std::function<void(std::chrono::milliseconds)>;

// Renames draft over target; retries a failed rename after 50, 150 and 400 ms, then copies the
// draft (at once for EEXIST). Blocks the calling thread while it waits: meant for workers and
// short main-thread writes; the retries only happen when the target is held open elsewhere.
void replaceFile(const QString &draft, const QString &target);
// The same with a given mover and, for tests, a given way to wait.
void replaceFileWith(const QString &draft, const QString &target, const FileMover &mover,
                     const RetrySleeper &sleep = {});
// The same for the main thread: the retry waits are timer waits on the process clock.
QCoro::Task<> replaceFileAsync(QString draft, QString target, FileMover mover = {});
// Plain rename(2); throws FileSystemError.
void renameFileOver(const QString &draft, const QString &target);
// Byte copy over target; throws FileSystemError.
void copyFileOver(const QString &source, const QString &target);

void deleteFileQuietly(const QString &path);
// Writes the compact JSON of the object as the whole file; on failure deletes it; never throws.
void writeDraftFile(const QString &path, const QJsonObject &object);
// Writes bytes as the whole file; throws FileSystemError.
void writeWholeFile(const QString &path, const QByteArray &bytes);

// Deletes the draft, runs produce (which writes the draft), then publishes the draft when
// shouldPublish() still says so, else deletes it. Failures of publishing are ignored; a
// failure of produce propagates.
template<typename T>
QCoro::Task<T> publishDraftAfter(QString draftPath, QString targetPath, std::function<QCoro::Task<T>()> produce,
                                 std::function<bool()> shouldPublish)
{
    deleteFileQuietly(draftPath);
    T result = co_await produce();
    try {
        if (QFileInfo::exists(draftPath)) {
            if (shouldPublish())
                co_await replaceFileAsync(draftPath, targetPath);
            else
                deleteFileQuietly(draftPath);
        }
    } catch (...) {
        fw::logCaught("tavoro.catalog", "publishing a draft file");
    }
    co_return result;
}

} // namespace tavoro

