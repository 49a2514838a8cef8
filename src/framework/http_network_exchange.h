// One request on the wire for HttpNetworkClient: owns the reply, its timers and its download file,
// and turns how the reply ended into a response or a classified HttpError.
#pragma once

#include "http_error.h"
#include "http_request.h"
#include "http_response.h"

#include <QBasicTimer>
#include <QFile>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct z_stream_s;

class QNetworkAccessManager;
class QNetworkReply;

namespace tavoro::fw {

class HttpNetworkClient;

// The callers of this thread's ended requests, whose resumption waits for the event loop,
// resume now.
void resumeEndedExchanges();
// The requests of this thread still waiting for their outcome, of every client.
int httpExchangesRunningHere();
// Ends them all with kind cancel; their callers resume from the event loop.
void cancelHttpExchangesRunningHere(const QString &why);

struct HttpExchangeResult {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
};

class HttpNetworkExchange final : public QObject {
public:
    using Done = std::function<void(HttpExchangeResult)>;

    HttpNetworkExchange(HttpNetworkClient *client, HttpRequest request, bool followRedirects);
    ~HttpNetworkExchange() override;

    // `done` runs once, from the event loop; when the request's context is gone by then, with a
    // cancellation.
    void start(Done done);
    void cancel(const QString &why);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    enum class Abort { none, cancel, connectTimeout, receiveTimeout, tooLarge, file, encoding, headDone };

    void abortWith(Abort reason, const QString &why = {});
    void connected();
    void activity();
    bool takeHead();
    void readBody();
    bool heldBack() const;
    void resumeBody();
    bool consume(const QByteArray &chunk);
    // The chunk with the answer's Content-Encoding undone, to consume() piece by piece.
    bool consumeEncoded(const QByteArray &chunk);
    bool openTarget();
    bool fileOpen() const { return m_file && m_file->isOpen(); }
    void onRateWindow();
    void onFinished();
    HttpExchangeResult outcome();
    std::optional<HttpError> completeDownload();
    void deliver(HttpExchangeResult result);
    HttpResponse responseSoFar() const;
    void joinPieces();

    HttpNetworkClient *m_client;
    HttpRequest m_request;
    bool m_followRedirects;
    Done m_done;
    QPointer<QNetworkReply> m_reply;
    // timers of the exchange itself, and the download's file only once there is one: a guide or
    // logo request makes no objects it does not use
    QBasicTimer m_connectTimer;
    QBasicTimer m_receiveTimer;
    QBasicTimer m_totalTimer;
    QBasicTimer m_rateTimer;
    std::optional<QFile> m_file;
    QByteArray m_buffer;
    // a body of no announced length, as it came; joined once it is whole (see joinPieces)
    std::vector<QByteArray> m_pieces;
    Abort m_abort{Abort::none};
    QString m_abortWhy;
    bool m_connected{false};
    bool m_headTaken{false};
    bool m_streaming{false};
    bool m_sslErrors{false};
    bool m_finished{false};
    bool m_finishWhenResumed{false};
    int m_status{0};
    qint64 m_resumeFrom{0};
    qint64 m_received{0};
    qint64 m_expected{-1};
    // Set when we asked for compressed answers ourselves, so the body is unpacked here, where its
    // unpacked size meets the cap at once (Qt's own unpacking stalls on a bomb).
    bool m_ownEncoding{false};
    std::unique_ptr<z_stream_s, void (*)(z_stream_s *)> m_inflater{nullptr, nullptr};
    bool m_encodedSeen{false};
    bool m_inflateDone{false};
    bool m_rawDeflate{false};
    // body bytes since the rate window began, and whether the reader held the body back meanwhile
    qint64 m_windowBytes{0};
    bool m_heldInWindow{false};
};

} // namespace tavoro::fw
