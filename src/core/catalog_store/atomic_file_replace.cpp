/*
 * Puts finished draft files in place of their targets, with retries and a copy as the last resort,
 * and holds the small write and delete helpers for this. The blocking replaceFileWith() and the
 * coroutine replaceFileAsync() share replaceFileAttempt(), which makes one try and never waits;
 * they differ only in how they pause between tries. Failures are thrown as FileSystemError with an
 * errno value, and that value decides whether another try is worthwhile.
 */
#include "atomic_file_replace.h"

#include "catalog_profile_retirement.h"

#include "framework/clock.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace tavoro {

namespace {
// One pause for each retry, 600 ms in all. The length is tied to the limit of 3 in
// replaceFileAttempt(): the loops use the retry number as index, so raising the limit needs more
// entries here.
constexpr std::chrono::milliseconds kReplaceRetryDelays[] = {std::chrono::milliseconds(50),
                                                             std::chrono::milliseconds(150),
                                                             std::chrono::milliseconds(400)};

void replaceFileSleep(std::chrono::milliseconds ms)
{
    QThread::msleep(static_cast<unsigned long>(ms.count()));
}
} // namespace

void renameFileOver(const QString &draft, const QString &target)
{
    if (::rename(QFile::encodeName(draft).constData(), QFile::encodeName(target).constData()) != 0) {
        // Saved at once, since building the message could change errno.
        const int err = errno;
        throw FileSystemError(QStringLiteral("rename %1 -> %2 failed").arg(draft, target), err);
    }
}

void copyFileOver(const QString &source, const QString &target)
{
    // Comes before the target is opened, because opening it for writing would already create or
    // empty it.
    ensureCatalogPathNotRetired(target);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(source, in.errorString()), ENOENT);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(target, out.errorString()), EACCES);
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size())
            throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()), EIO);
    }
    // read() returns an empty block at the end of the file and on an error alike; only this check
    // tells them apart.
    if (in.error() != QFileDevice::NoError)
        throw FileSystemError(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()), EIO);
    // QFile buffers writes, so a full disk may show up only here.
    if (!out.flush())
        throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()), EIO);
}

void replaceFile(const QString &draft, const QString &target)
{
    replaceFileWith(draft, target, &renameFileOver);
}

namespace {
// One attempt: true when done (moved, or copied as the fallback); false to wait and retry.
bool replaceFileAttempt(const QString &draft, const QString &target, const FileMover &mover, int retries)
{
    std::exception_ptr moveError;
    int osError = 0;
    try {
        mover(draft, target);
        return true;
    } catch (const FileSystemError &e) {
        moveError = std::current_exception();
        osError = e.osError();
    }
    // With a lasting error other than EEXIST, tries 0, 1 and 2 return false and are followed by
    // pauses of 50, 150 and 400 ms; try 3 goes on to the copy. EEXIST skips the waiting and copies
    // at once.
    if (osError != EEXIST && retries < 3)
        return false;
    try {
        copyFileOver(draft, target);
    } catch (const FileSystemError &) {
        // Reports why the move failed, not why the copy did. The draft is still there at this
        // point.
        std::rethrow_exception(moveError);
    }
    // Unlike a move, the copy leaves the draft behind.
    deleteFileQuietly(draft);
    return true;
}
} // namespace

namespace {
// A draft of a deleted profile is dropped instead of published.
void refuseRetiredTarget(const QString &draft, const QString &target)
{
    if (!isRetiredCatalogPath(target))
        return;
    // Deleted first, so the draft does not stay behind if the next call throws.
    deleteFileQuietly(draft);
    ensureCatalogPathNotRetired(target);
}
} // namespace

void replaceFileWith(const QString &draft, const QString &target, const FileMover &mover, const RetrySleeper &sleep)
{
    refuseRetiredTarget(draft, target);
    for (int retries = 0; !replaceFileAttempt(draft, target, mover, retries); ++retries)
        (sleep ? sleep : RetrySleeper(&replaceFileSleep))(kReplaceRetryDelays[retries]);
}

// Takes its arguments by value because the coroutine may outlive the caller's strings. Waits on
// the framework clock, so the thread is free between tries.
QCoro::Task<> replaceFileAsync(QString draft, QString target, FileMover mover)
{
    refuseRetiredTarget(draft, target);
    if (!mover)
        mover = &renameFileOver;
    for (int retries = 0; !replaceFileAttempt(draft, target, mover, retries); ++retries)
        co_await fw::Clock::instance().delay(kReplaceRetryDelays[retries]);
}

// The result of unlink is ignored, so a file that is already gone is no error.
void deleteFileQuietly(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    ensureCatalogPathNotRetired(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(path, f.errorString()), EACCES);
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(path, f.errorString()), EIO);
}

void writeDraftFile(const QString &path, const QJsonObject &object)
{
    try {
        writeWholeFile(path, QJsonDocument(object).toJson(QJsonDocument::Compact));
    } catch (...) {
        deleteFileQuietly(path);
    }
}

} // namespace tavoro
