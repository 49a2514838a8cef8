// Renders every entry of Gallery.qml (a component in one state) to a PNG per appearance and
// language: <out>/<entry>-<light|dark>-<de|ar>.png. Needs a real window (run under Xvfb).
#include "app/app_entry.h"
#include "core/history/favorites_notifier.h"
#include "fake_server.h"
#include "framework/cells.h"

#include <QDir>
#include <QGuiApplication>
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>

namespace {

// Loads the gallery window, then steps it through each combination of appearance, language and
// entry, and saves a cropped screenshot of each. Control runs through properties on the QML root:
// setting entryIndex selects an entry, and its name, action, target, wait and frame are read back
// afterwards. Pictures come from a local fake server and favourites from an overridden provider,
// so the images need no outside data. The helpers look up QML singletons, let the event loop run
// while the window draws, and encode the painted test pictures.
QObject *gallerySingleton(QQmlEngine &engine, const char *uri, const char *name)
{
    return engine.singletonInstance<QObject *>(qmlTypeId(uri, 1, 0, name));
}

void galleryWaitForFrames(QQuickWindow *window, int ms)
{
    // Requests a repaint, then keeps the event loop running for the given time; a plain sleep
    // would block rendering, image loading and animations.
    window->update();
    QTest::qWait(ms);
}

QByteArray galleryPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open before the image is saved into it, and it writes straight into
    // bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A poster to show on the cards: a gradient with a title block.
QByteArray galleryPosterPng()
{
    QImage image(400, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 400, 600);
    gradient.setColorAt(0, QColor(0x2b, 0x5d, 0x8c));
    gradient.setColorAt(1, QColor(0x14, 0x12, 0x2a));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xb1, 0x34));
    painter.drawEllipse(QPointF(280, 180), 90, 90);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(40, 470, 240, 18);
    painter.drawRect(40, 500, 160, 12);
    // Painting has to be finished before the image is encoded.
    painter.end();
    return galleryPng(image);
}

// A channel logo: a wide mark on a transparent ground.
QByteArray galleryLogoPng()
{
    // An alpha channel is needed here, and the fill below is too, because a new QImage starts with
    // uninitialised pixels.
    QImage image(320, 180, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe8, 0x4a, 0x27));
    painter.drawRoundedRect(QRectF(20, 40, 280, 100), 24, 24);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(90, 90), 30, 30);
    painter.drawRect(140, 72, 130, 36);
    painter.end();
    return galleryPng(image);
}

// Channel 7 is a favourite in the gallery.
class GalleryFavorites : public tavoro::FavoritesNotifier {
public:
    // The key joins the kind and the stream id, so this marks live channel 7.
    QSet<QString> build() override { return {QStringLiteral("live_7")}; }
};

} // namespace

int main(int argc, char *argv[])
{
    // Runs before the application object is created; keep that order.
    tavoro::prepareProcess();
    QGuiApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/gallery");
    // An optional, case-sensitive part of an entry name; when empty, every entry is rendered.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(outDir);

    // Server and container are declared before the engine, so they are destroyed after it and
    // outlive the views that use them.
    tavoro::fakes::FakeServer posters;
    posters.route("GET", QStringLiteral("/poster.png"), tavoro::fakes::FakeReply::bytes(galleryPosterPng(), "image/png"));
    // Held back for 20 seconds, so an entry captured sooner still shows its picture as loading.
    posters.route("GET", QStringLiteral("/slow.png"),
                  tavoro::fakes::FakeReply::bytes(galleryPosterPng(), "image/png").withDelay(std::chrono::seconds(20)));
    posters.route("GET", QStringLiteral("/logo.png"), tavoro::fakes::FakeReply::bytes(galleryLogoPng(), "image/png"));
    tavoro::fw::ProviderContainer cells({tavoro::favoritesProvider.overrideWith([] { return std::make_shared<GalleryFavorites>(); })});

    QQmlApplicationEngine engine;
    if (!tavoro::loadViews(engine, QUrl(QStringLiteral("qrc:/TavoroTV/Gallery/Gallery.qml")), cells))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    window->setProperty("posterUrl", posters.url(QStringLiteral("/poster.png")).toString());
    QObject *theme = gallerySingleton(engine, "TavoroTV.Shared", "AppTheme");
    QObject *language = gallerySingleton(engine, "TavoroTV.L10n", "LanguageController");
    // Grabbing needs an exposed window, so a window that does not appear in time ends the run with
    // 1.
    if (!theme || !language || !QTest::qWaitForWindowExposed(window))
        return 1;

    const int count = window->property("entryCount").toInt();
    int written = 0;
    for (const bool light : {true, false}) {
        theme->setProperty("isLight", light);
        for (const char *lang : {"german", "arabic"}) {
            language->setProperty("languageMode", QString::fromLatin1(lang));
            for (int i = 0; i < count; ++i) {
                window->setProperty("entryIndex", i);
                // Read only after entryIndex is set, as the name belongs to the selected entry.
                const QString name = window->property("entryName").toString();
                if (!only.isEmpty() && !name.contains(only))
                    continue;
                // Parks the pointer in the corner so that hover from the previous entry does not
                // carry over into this one.
                QTest::mouseMove(window, QPoint(2, 2));
                galleryWaitForFrames(window, 60);
                auto *target = window->property("actionTarget").value<QQuickItem *>();
                const QString action = window->property("entryAction").toString();
                if (target) {
                    // Mouse events take window coordinates, so the item's centre is mapped through
                    // the scene.
                    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
                    if (action == u"hover" || action == u"press")
                        QTest::mouseMove(window, centre);
                    if (action == u"press")
                        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
                    // The Tab reason makes it keyboard focus, which controls can show differently
                    // from focus gained by a click.
                    if (action == u"focus")
                        target->forceActiveFocus(Qt::TabFocusReason);
                }
                // Each entry sets its own wait, giving its animation or image time to reach the
                // state to capture.
                galleryWaitForFrames(window, window->property("entryWait").toInt());
                const QRect frame = window->property("frameRect").toRect();
                const QImage image = window->grabWindow().copy(frame);
                // Released only after the grab, so the pressed look is in the picture, and in the
                // corner rather than on the target's centre, so that it does not complete a click
                // there.
                if (action == u"press")
                    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
                // An entry "card" in dark and Arabic becomes card-dark-ar.png. Any language not
                // starting with "ge" is named "ar", so a third one needs its own case or it would
                // overwrite the Arabic files.
                const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(outDir, name, light ? QStringLiteral("light") : QStringLiteral("dark"),
                                              QString::fromLatin1(lang).left(2) == u"ge" ? QStringLiteral("de")
                                                                                         : QStringLiteral("ar"));
                if (!image.save(file)) {
                    std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(file));
                    return 1;
                }
                ++written;
            }
        }
    }
    std::printf("gallery: %d images in %s\n", written, qPrintable(outDir));
    // A filter that matches no entry writes nothing and counts as a failure.
    return written > 0 ? 0 : 1;
}
