#include "poster_image_provider.h"

#include "core/caches/poster_disk_cache.h"
#include "core/colors/palette_image_source.h"
#include "core/prefs/appearance_preferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

#include <qcoro/qcorofuture.h>

namespace tavoro {

bool isLoadablePosterUrl(const QString &url)
{
    const QString u = url.trimmed();
    return u.startsWith(u"http://", Qt::CaseInsensitive) || u.startsWith(u"https://", Qt::CaseInsensitive);
}

struct PosterImageProvider::State {
    PosterDiskCache *cache{nullptr};
    fw::Clock *clock{nullptr};
    mutable QMutex mutex;
    QCache<QString, QImage> images{100 * 1024}; // cost in KiB
    QHash<QString, qint64> failedAt; // url -> monotonic ms
    int decodes{0};
    int fetches{0};
    // Set on the application's thread when the engine goes: its image reader has gone with it
    // and nobody is left to take or delete a response.
    bool engineGone{false};

    fw::Clock &clockRef() const { return clock ? *clock : fw::Clock::instance(); }
    PosterDiskCache &cacheRef() const { return cache ? *cache : PosterDiskCache::instance(); }
};

namespace {

std::atomic<int> g_livePosterResponses{0};

// Lives on the application's thread, where its load runs: made on the engine's image reader
// thread, it stayed there, and an answer that came after the reader had ended was emitted into
// a thread that was gone (a crash), while the response itself was never deleted.
class PosterResponse : public QQuickImageResponse {
public:
    PosterResponse() { ++g_livePosterResponses; }
    ~PosterResponse() override { --g_livePosterResponses; }
    void finish(QImage image, QString error)
    {
        m_image = std::move(image);
        m_error = std::move(error);
        Q_EMIT finished();
    }
    QQuickTextureFactory *textureFactory() const override
    {
        return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }
    // the view no longer wants the picture (its item went or shows another): a load not yet
    // fetched or decoded stops there, so a fast scroll does not fill the caches with pictures
    // nobody shows. Qt still waits for finished() to delete the response.
    void cancel() override { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

private:
    QImage m_image;
    QString m_error;
    std::atomic<bool> m_cancelled{false};
};

// Within the box: a side of 0 sets no limit; never enlarged. In the format Qt Quick's texture
// factory keeps as it is: another one is converted there, and the views' image cache would hold
// that copy beside this cache's.
QImage decodeImageWithin(const QByteArray &bytes, QSize box)
{
    QImage image = decodeImageAtWidth(bytes, box.width(), QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull() && box.height() > 0 && image.height() > box.height())
        image = image.scaledToHeight(box.height(), Qt::SmoothTransformation);
    return image;
}

QCoro::Task<QImage> posterDecodeOnWorker(QByteArray bytes, QSize box)
{
    co_return co_await QtConcurrent::run([bytes, box] { return decodeImageWithin(bytes, box); });
}

struct PosterFileRead {
    bool found{false};
    QImage image;
};

// The stored file read and decoded on a worker: a disk read on the application's thread holds
// its frames (a screen of new tiles asks for a screen of files at once).
QCoro::Task<PosterFileRead> posterReadOnWorker(QString file, QSize box)
{
    co_return co_await QtConcurrent::run([file, box] {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return PosterFileRead{};
        const QByteArray bytes = f.readAll();
        if (bytes.isEmpty())
            return PosterFileRead{};
        return PosterFileRead{.found = true, .image = decodeImageWithin(bytes, box)};
    });
}

QString decodedKey(const QString &url, QSize box)
{
    return url + QLatin1Char('#') + QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height());
}

// On the application's thread. While the engine lives, its reader deletes the response once it
// has finished (a cancelled one too); after the engine, nobody will, so it goes here unfinished.
void posterDeliver(const PosterImageProvider::State &state, const QPointer<PosterResponse> &response, QImage image,
                   QString error)
{
    if (!response)
        return;
    if (state.engineGone) {
        delete response.data();
        return;
    }
    response->finish(std::move(image), std::move(error));
}

QCoro::Task<> posterLoad(std::shared_ptr<PosterImageProvider::State> state, QString url, QSize box,
                         QPointer<PosterResponse> response)
{
    const QString key = decodedKey(url, box);
    QImage image;
    QString error;
    const auto givenUp = [&response] { return !response || response->cancelled(); };
    try {
        if (givenUp()) {
            posterDeliver(*state, response, {}, QStringLiteral("Cancelled"));
            co_return;
        }
        PosterDiskCache &cache = state->cacheRef();
        const std::optional<QString> file = co_await cache.fileFor(url);
        if (givenUp()) {
            posterDeliver(*state, response, {}, QStringLiteral("Cancelled"));
            co_return;
        }
        if (file) {
            PosterFileRead read = co_await posterReadOnWorker(*file, box);
            if (read.found) {
                image = std::move(read.image);
                {
                    QMutexLocker lock(&state->mutex);
                    ++state->decodes;
                }
                if (image.isNull())
                    cache.discard(*file); // not an image: fetched anew below
                else
                    cache.markRead(*file);
            }
        }
        if (image.isNull() && givenUp()) {
            posterDeliver(*state, response, {}, QStringLiteral("Cancelled"));
            co_return;
        }
        if (image.isNull()) {
            {
                QMutexLocker lock(&state->mutex);
                ++state->fetches;
            }
            const QByteArray bytes = co_await cache.fetch(url);
            image = co_await posterDecodeOnWorker(bytes, box);
            QMutexLocker lock(&state->mutex);
            ++state->decodes;
            if (image.isNull())
                error = QStringLiteral("Poster is not an image");
        }
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    {
        QMutexLocker lock(&state->mutex);
        if (image.isNull()) {
            state->failedAt.insert(url, state->clockRef().monotonic().count());
        } else {
            state->failedAt.remove(url);
            state->images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
        }
    }
    posterDeliver(*state, response, image, image.isNull() ? error : QString());
}

} // namespace

PosterImageProvider::PosterImageProvider(PosterDiskCache *cache, fw::Clock *clock)
    : m_state(std::make_shared<State>())
{
    m_state->cache = cache;
    m_state->clock = clock;
}

PosterImageProvider::~PosterImageProvider() = default;

void PosterImageProvider::setByteLimit(qint64 bytes)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->images.setMaxCost(std::max<qint64>(1, bytes / 1024));
}

qint64 PosterImageProvider::byteLimit() const
{
    QMutexLocker lock(&m_state->mutex);
    return qint64(m_state->images.maxCost()) * 1024;
}

int PosterImageProvider::decodeCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->decodes;
}

int PosterImageProvider::fetchCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->fetches;
}

int PosterImageProvider::liveResponses()
{
    return g_livePosterResponses;
}

void PosterImageProvider::watchEngine(QQmlEngine &engine)
{
    QObject::connect(&engine, &QObject::destroyed, qApp, [state = m_state] { state->engineGone = true; });
}

QQuickImageResponse *PosterImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto *response = new PosterResponse;
    response->moveToThread(qApp->thread());
    const QString url = QUrl::fromPercentEncoding(id.toLatin1()).trimmed();
    // a logo asks for a box (width and height), a poster for a width
    const QSize box(requestedSize.width() > 0 ? std::min(requestedSize.width(), posterimages::kMaxDecodeWidth) : 0,
                    requestedSize.height() > 0 ? std::min(requestedSize.height(), posterimages::kMaxDecodeWidth) : 0);
    QPointer<PosterResponse> guard(response);
    // every answer is delivered from the event loop, after the caller holds the response
    auto answer = [guard, state = m_state](QImage image, QString error) {
        QMetaObject::invokeMethod(qApp, [guard, state, image, error] { posterDeliver(*state, guard, image, error); },
                                  Qt::QueuedConnection);
    };
    if (!isLoadablePosterUrl(url)) {
        answer({}, QStringLiteral("Not a web address"));
        return response;
    }
    {
        QMutexLocker lock(&m_state->mutex);
        const QString key = decodedKey(url, box);
        if (QImage *cached = m_state->images.object(key)) {
            const QImage image = *cached;
            lock.unlock();
            answer(image, {});
            return response;
        }
        const auto failed = m_state->failedAt.constFind(url);
        if (failed != m_state->failedAt.constEnd()
            && m_state->clockRef().monotonic().count() - *failed < posterimages::kFailureMemory.count()) {
            lock.unlock();
            answer({}, QStringLiteral("Failed a moment ago"));
            return response;
        }
    }
    // the disk cache and the network live on the application's thread
    std::shared_ptr<State> state = m_state;
    QMetaObject::invokeMethod(qApp, [state, url, box, guard] { posterLoad(state, url, box, guard); },
                              Qt::QueuedConnection);
    return response;
}

void installPosterImages(QQmlEngine &engine)
{
    auto *provider = new PosterImageProvider;
    provider->setByteLimit(decodedImageCacheLimit());
    provider->watchEngine(engine);
    engine.addImageProvider(QStringLiteral("poster"), provider); // the engine owns it
}

} // namespace tavoro
