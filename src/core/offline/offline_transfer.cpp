#include "offline_transfer.h"

#include "framework/http_error.h"
#include "framework/http_network_client.h"
#include "framework/scrubber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace tavoro {

namespace {

const QByteArray kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/122.0.0.0 Safari/537.36";

qint64 fileLength(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

std::optional<qint64> totalFromContentRange(const QByteArray &header, std::optional<qint64> previous)
{
    const qsizetype slash = header.lastIndexOf('/');
    if (slash < 0)
        return previous;
    bool ok = false;
    const qint64 total = header.mid(slash + 1).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(total) : previous;
}

// What one attempt learnt besides its bytes.
struct Attempt {
    std::unique_ptr<QFile> file;
    qint64 bytes{0};
    bool rangeIgnored{false};
    bool diskFull{false};
    std::optional<QString> writeError;
};

void openFor(Attempt &a, const QString &path, qint64 existing)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw OfflineStorageError("cannot create the download folder");
    a.file = std::make_unique<QFile>(path);
    const auto mode = QIODevice::WriteOnly | QIODevice::Unbuffered | (existing > 0 ? QIODevice::Append : QIODevice::Truncate);
    if (!a.file->open(mode))
        a.writeError = a.file->errorString();
}

} // namespace

fw::Millis OfflineTransferOptions::pauseBefore(int attempt)
{
    return attempt <= 0 ? 0ms : fw::Millis(400 + 200 * std::min(attempt, 8));
}

QCoro::Task<qint64> downloadStreamToFile(fw::CancelToken cancel, QString path, OfflineProgress progress, QUrl url,
                                         OfflineTransferOptions options)
{
    fw::HttpClientOptions clientOptions;
    clientOptions.connectTimeout = 120s;
    clientOptions.receiveTimeout = 0ms;
    clientOptions.userAgent = kUserAgent;
    clientOptions.followRedirects = true;
    fw::HttpNetworkClient client(clientOptions);

    std::optional<qint64> expected;
    for (int attempt = 0; attempt < options.maxAttempts; ++attempt) {
        if (cancel.isCancelled())
            throw fw::HttpError(fw::HttpFailureKind::cancel, fw::HttpRequest::get(url));
        if (attempt > 0) {
            try {
                co_await fw::Clock::instance().delay(OfflineTransferOptions::pauseBefore(attempt), cancel);
            } catch (const fw::ClockStopped &) {
                throw fw::HttpError(fw::HttpFailureKind::cancel, fw::HttpRequest::get(url));
            }
        }
        const qint64 existing = fileLength(path);

        fw::CancelToken attemptToken;
        const auto link = cancel.onCancel([attemptToken] { attemptToken.cancel(); });
        auto state = std::make_shared<Attempt>();
        state->bytes = existing;
        auto knownTotal = std::make_shared<std::optional<qint64>>(expected);

        fw::HttpRequest request = fw::HttpRequest::get(url).withCancel(attemptToken);
        request.receiveTimeout = 0ms;
        if (existing >= 1)
            request.withRange(existing);
        request.onResponseHead = [state, knownTotal, attemptToken, existing, path](const fw::HttpResponse &head) {
            if (!head.isSuccess())
                return;
            if (head.statusCode == 200 && existing >= 1) {
                state->rangeIgnored = true;
                attemptToken.cancel();
                return;
            }
            if (head.statusCode == 206) {
                *knownTotal = totalFromContentRange(head.header("content-range"), *knownTotal);
            } else if (head.statusCode == 200) {
                bool ok = false;
                const qint64 length = head.header("content-length").trimmed().toLongLong(&ok);
                if (ok && length >= 1)
                    *knownTotal = length;
            }
            openFor(*state, path, existing);
            if (state->writeError)
                attemptToken.cancel();
        };
        request.onData = [state, knownTotal, attemptToken, progress](const QByteArray &chunk) {
            if (!state->file || state->writeError || attemptToken.isCancelled())
                return;
            if (state->file->write(chunk) != chunk.size()) {
                state->diskFull = state->file->error() == QFileDevice::ResourceError;
                state->writeError = state->file->errorString();
                attemptToken.cancel();
                return;
            }
            state->bytes += chunk.size();
            if (progress)
                progress(state->bytes, knownTotal->value_or(0));
        };

        std::optional<fw::HttpError> failure;
        try {
            co_await client.send(std::move(request));
        } catch (const fw::HttpError &e) {
            failure = e;
        }
        cancel.removeOnCancel(link);
        if (state->file)
            state->file->close();
        expected = *knownTotal;

        if (cancel.isCancelled())
            throw fw::HttpError(fw::HttpFailureKind::cancel, fw::HttpRequest::get(url));
        if (state->diskFull)
            throw OfflineDiskFullError();
        if (state->rangeIgnored) {
            QFile::remove(path);
            expected.reset();
            continue;
        }
        if (failure) {
            const auto status = failure->statusCode();
            if (status == 416) {
                const qint64 now = fileLength(path);
                if (now > 0) {
                    // the server has nothing past our end; only a file of the announced size is whole
                    const auto announced = totalFromContentRange(failure->response()->header("content-range"), expected);
                    if (!announced || *announced < 1 || now == *announced)
                        co_return now;
                }
                QFile::remove(path);
                expected.reset();
                continue;
            }
            if (!state->writeError && existing == 0 && !QFileInfo(path).isFile())
                throw *failure;
            continue;
        }
        if (state->writeError)
            continue;
        const qint64 length = fileLength(path);
        if (!expected || *expected < 1 || length >= *expected)
            co_return length;
    }
    throw OfflineIncompleteError();
}

QCoro::Task<bool> downloadImageToFile(QString path, QString url)
{
    if (url.trimmed().isEmpty())
        co_return false;
    try {
        fw::HttpClientOptions options;
        options.connectTimeout = 20s;
        options.receiveTimeout = 30s;
        options.userAgent = kUserAgent;
        options.maxBodyBytes = 20 * 1024 * 1024;
        fw::HttpNetworkClient client(options);
        const fw::HttpResponse response = co_await client.get(QUrl(url));
        if (response.body.isEmpty())
            co_return false;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            co_return false;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(response.body) != response.body.size())
            co_return false;
        co_return file.commit();
    } catch (const std::exception &) {
        co_return false;
    }
}

bool fileLooksLikeHlsManifest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    if (head.isEmpty())
        return false;
    const QString text = QString::fromLatin1(head);
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i).startsWith(QLatin1String("#EXTM3U"));
}

QString offlineErrorFromHttpFailure(const fw::HttpError &error)
{
    if (const auto status = error.statusCode(); status && *status > 0)
        return QStringLiteral("http_") + QString::number(*status);
    switch (error.kind()) {
    case fw::HttpFailureKind::connectionError:
    case fw::HttpFailureKind::connectionTimeout:
    case fw::HttpFailureKind::receiveTimeout:
    case fw::HttpFailureKind::sendTimeout:
        return downloaderror::connection;
    default:
        break;
    }
    const QString message = fw::scrubUrlsInText(error.message()).trimmed();
    return message.isEmpty() ? downloaderror::generic : message;
}

QString offlineErrorFromException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const fw::HttpError &e) {
        return offlineErrorFromHttpFailure(e);
    } catch (const OfflineDiskFullError &) {
        return downloaderror::diskFull;
    } catch (const OfflineStorageError &) {
        return downloaderror::storage;
    } catch (const OfflineIncompleteError &) {
        return downloaderror::generic;
    } catch (const std::exception &e) {
        const QString text = fw::scrubUrlsInText(QString::fromUtf8(e.what())).trimmed();
        return text.isEmpty() ? downloaderror::generic : text;
    }
}

std::optional<int> offlineErrorHttpStatus(const std::optional<QString> &code)
{
    if (!code || !code->startsWith(QLatin1String("http_")))
        return std::nullopt;
    bool ok = false;
    const int status = code->mid(5).toInt(&ok);
    return ok ? std::optional<int>(status) : std::nullopt;
}

} // namespace tavoro
