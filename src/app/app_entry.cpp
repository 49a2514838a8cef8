#include "app_entry.h"

#include "app_router.h"
#include "framework/router.h"
#include "shared/poster_image_provider.h"
#include "shared/theme_fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <QVariant>

#include <clocale>

namespace tavoro {

void prepareProcess()
{
    // libmpv renders through OpenGL; another backend would draw no video.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCoreApplication::setOrganizationName(QStringLiteral("TavoroTV"));
    QCoreApplication::setApplicationName(QStringLiteral("TavoroTV"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVORO_VERSION));
}

void prepareViews()
{
    registerThemeFonts();
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

bool loadViews(QQmlApplicationEngine &engine, const QUrl &url)
{
    prepareViews();
    installPosterImages(engine);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(url);
    return !engine.rootObjects().isEmpty();
}

bool loadRoot(QQmlApplicationEngine &engine)
{
    prepareViews();
    installPosterImages(engine);
    engine.addImportPath(QStringLiteral("qrc:/"));
    fw::Router *router = createAppRouter(&engine);
    engine.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(router)}});
    engine.load(QUrl(QStringLiteral("qrc:/TavoroTV/App/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

int appMain(QGuiApplication &app)
{
    // mpv_create() refuses a non-C numeric locale.
    std::setlocale(LC_NUMERIC, "C");

    QQmlApplicationEngine engine;
    if (!loadRoot(engine))
        return 1;
    return app.exec();
}

} // namespace tavoro
