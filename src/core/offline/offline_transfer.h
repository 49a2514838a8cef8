// Moves one media file from the provider into one local file over HTTP: resumes a partial file
// with a range request, retries a broken stream with a growing pause, reports progress per chunk
// and obeys a cancel token. Beside it: the artwork download, the HLS playlist test and the error
// codes a failed transfer leaves in its record.
#pragma once

#include "framework/cancel_token.h"
#include "framework/clock.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace tavoro {

namespace fw {
class HttpError;
}

namespace downloaderror {
inline const QString connection = QStringLiteral("connection");
inline const QString storage = QStringLiteral("storage");
inline const QString diskFull = QStringLiteral("disk_full");
inline const QString hlsManifest = QStringLiteral("hls_manifest");
inline const QString interrupted = QStringLiteral("interrupted");
// a failure without any better description
inline const QString generic = QStringLiteral("download");
} // namespace downloaderror

// The disk refused a write for lack of space.
class OfflineDiskFullError : public std::runtime_error {
public:
    OfflineDiskFullError() : std::runtime_error("disk full") {}
};
// The file or its folder could not be created or written for another reason.
class OfflineStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Sixteen attempts ended without the whole file.
class OfflineIncompleteError : public std::runtime_error {
public:
    OfflineIncompleteError() : std::runtime_error("Download incomplete after retries") {}
};

struct OfflineTransferOptions {
    int maxAttempts{16};
    // The pause before attempt n (n >= 1).
    static fw::Millis pauseBefore(int attempt);
};

using OfflineProgress = std::function<void(qint64 bytes, qint64 total)>;

// The final length. Throws fw::HttpError (cancel, or the failure of a fresh download),
// OfflineDiskFullError, OfflineStorageError or OfflineIncompleteError. Never deletes the file
// except when the server ignored the range or answered 416 to an empty file.
QCoro::Task<qint64> downloadStreamToFile(fw::CancelToken cancel, QString path, OfflineProgress progress, QUrl url,
                                         OfflineTransferOptions options = {});

// True when a non-empty image was written; never fails.
QCoro::Task<bool> downloadImageToFile(QString path, QString url);

// Whether the first 16 bytes, after leading white space, begin with "#EXTM3U".
bool fileLooksLikeHlsManifest(const QString &path);

// The record's error code for a failure of a transfer (already scrubbed).
QString offlineErrorFromHttpFailure(const fw::HttpError &error);
QString offlineErrorFromException(std::exception_ptr error);
std::optional<int> offlineErrorHttpStatus(const std::optional<QString> &code);

} // namespace tavoro
