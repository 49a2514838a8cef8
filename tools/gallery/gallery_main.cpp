// Renders every entry of Gallery.qml (a component in one state) to a PNG per appearance and
// language: <out>/<entry>-<light|dark>-<de|ar>.png. Needs a real window (run under Xvfb).
#include "app_entry.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>

namespace {

QObject *gallerySingleton(QQmlEngine &engine, const char *uri, const char *name)
{
    return engine.singletonInstance<QObject *>(qmlTypeId(uri, 1, 0, name));
}

void galleryWaitForFrames(QQuickWindow *window, int ms)
{
    window->update();
    QTest::qWait(ms);
}

} // namespace

int main(int argc, char *argv[])
{
    tavoro::prepareProcess();
    QGuiApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/gallery");
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(outDir);

    QQmlApplicationEngine engine;
    if (!tavoro::loadViews(engine, QUrl(QStringLiteral("qrc:/TavoroTV/Gallery/Gallery.qml"))))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    QObject *theme = gallerySingleton(engine, "TavoroTV.Shared", "AppTheme");
    QObject *language = gallerySingleton(engine, "TavoroTV.L10n", "LanguageController");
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
                const QString name = window->property("entryName").toString();
                if (!only.isEmpty() && !name.contains(only))
                    continue;
                QTest::mouseMove(window, QPoint(2, 2));
                galleryWaitForFrames(window, 60);
                auto *target = window->property("actionTarget").value<QQuickItem *>();
                const QString action = window->property("entryAction").toString();
                if (target) {
                    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
                    if (action == u"hover" || action == u"press")
                        QTest::mouseMove(window, centre);
                    if (action == u"press")
                        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
                    if (action == u"focus")
                        target->forceActiveFocus(Qt::TabFocusReason);
                }
                galleryWaitForFrames(window, window->property("entryWait").toInt());
                const QRect frame = window->property("frameRect").toRect();
                const QImage image = window->grabWindow().copy(frame);
                if (action == u"press")
                    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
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
    return written > 0 ? 0 : 1;
}
