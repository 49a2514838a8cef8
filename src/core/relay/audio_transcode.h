// Live HLS for Cast televisions that cannot decode the provider's audio: FFmpeg copies the video,
// re-encodes the audio as stereo AAC into a private temporary folder, and a small server on the
// address facing the television serves that folder under a random token.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro::relay {

class CastAudioTranscodeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString message() const { return QString::fromUtf8(what()); }
};

struct CastAudioTranscodeOptions {
    QString television;      // its address: the server listens on the local address facing it
    QUrl source;
    std::function<void(const QString &)> log; // lines are scrubbed of credentials
    std::chrono::milliseconds startPosition{0};
    // Tests pin these; the defaults are the television's needs.
    std::optional<QHostAddress> bindAddress;
    std::optional<QString> ffmpegPath;
    std::chrono::milliseconds playlistTimeout{25000};
    std::chrono::milliseconds segmentWait{5000};
    std::chrono::milliseconds otherFileWait{1000};
};

// The options this FFmpeg lists in its long help among those that only newer versions have.
QStringList ffmpegOptionalFlagsSupported(const QString &ffmpegPath);

// The FFmpeg command line; optional flags missing from `supported` are left out.
QStringList castTranscodeArguments(const QUrl &source, std::chrono::milliseconds startPosition, const QString &folder,
                                   const QStringList &supported);

// FFMPEG_PATH (trimmed, when a file is there), then beside the application, then the search path.
std::optional<QString> findFfmpeg(const QString &environmentValue, const QString &applicationDir);

class CastAudioTranscodeStream {
public:
    ~CastAudioTranscodeStream();
    QString url() const;
    QString directory() const;
    qint64 processId() const;
    // Ends FFmpeg, the server and the folder; never fails.
    void stop();

    // Throws CastAudioTranscodeException, after cleaning up whatever it had started.
    static std::unique_ptr<CastAudioTranscodeStream> start(CastAudioTranscodeOptions options);

private:
    struct Private;
    explicit CastAudioTranscodeStream(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

} // namespace tavoro::relay
