// Screenshots of a test window for people to look at, with the check every shot makes: no
// visible text is wider than the box it was given. PNGs land in $TAVORO_SCREENSHOT_DIR
// (default: "screenshots/<set>" under the test's working folder).
#pragma once

#include "app/app_entry.h"
#include "framework/qml_container.h"
#include "qml_harness.h"
#include "still_window.h"
#include "test_support.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace tavoro::testing {

// A harness whose window shows `qml` (views prepared as the app prepares them), its view models
// on cells when given; none when it does not compile (the test fails with the errors).
inline std::unique_ptr<QmlHarness> openTestWindow(const QByteArray &qml, const QVariantMap &initialProperties = {},
                                                  fw::ProviderContainer *cells = nullptr)
{
    prepareViews();
    auto harness = std::make_unique<QmlHarness>();
    if (cells)
        fw::provideContainer(harness->engine(), *cells);
    QQmlComponent check(&harness->engine());
    check.setData(qml, QUrl(QStringLiteral("qrc:/harness/Check.qml")));
    if (check.isError()) {
        ADD_FAILURE() << check.errorString().toStdString();
        return nullptr;
    }
    if (!harness->loadData(qml, initialProperties) || !QTest::qWaitForWindowExposed(harness->window())) {
        ADD_FAILURE() << harness->errors().toStdString();
        return nullptr;
    }
    return harness;
}

class WindowShots {
public:
    WindowShots(QmlHarness &harness, QString set) : m_harness(harness), m_set(std::move(set))
    {
        m_language = harness.engine().singletonInstance<QObject *>(qmlTypeId("TavoroTV.L10n", 1, 0, "LanguageController"));
        m_theme = harness.engine().singletonInstance<QObject *>(qmlTypeId("TavoroTV.Shared", 1, 0, "AppTheme"));
        if (m_language)
            m_previousMode = m_language->property("languageMode");
    }

    // "en", "de", "ar": the language of the next shots (and their file names).
    void setLanguage(const QString &code)
    {
        static const QHash<QString, QString> modes{{QStringLiteral("en"), QStringLiteral("english")},
                                                   {QStringLiteral("de"), QStringLiteral("german")},
                                                   {QStringLiteral("ar"), QStringLiteral("arabic")}};
        m_code = code;
        if (m_language)
            m_language->setProperty("languageMode", modes.value(code, QStringLiteral("english")));
    }
    void setLight(bool light)
    {
        m_light = light;
        if (m_theme)
            m_theme->setProperty("isLight", light);
    }
    void restore()
    {
        if (m_language)
            m_language->setProperty("languageMode", m_previousMode);
        if (m_theme)
            m_theme->setProperty("isLight", false);
    }

    void settle(int ms = 500) { waitUntil([] { return false; }, std::chrono::milliseconds(ms)); }

    // Saves "<name>-<dark|light>-<language>.png" and checks that no text overflows.
    void shoot(const QString &name)
    {
        waitForStillWindow(m_harness.window(), std::chrono::milliseconds(700));
        const QImage image = m_harness.window()->grabWindow();
        EXPECT_FALSE(image.isNull());
        const QString file = QStringLiteral("%1-%2-%3.png").arg(name, m_light ? QStringLiteral("light") : QStringLiteral("dark"), m_code);
        saveShot(image, QDir(folder()).filePath(file));
        QStringList overflows;
        collectOverflows(m_harness.window()->contentItem(), overflows);
        EXPECT_TRUE(overflows.isEmpty()) << file.toStdString() << ": " << overflows.join(QStringLiteral("; ")).toStdString();
    }

private:
    QString folder() const
    {
        const QString dir = qEnvironmentVariableIsSet("TAVORO_SCREENSHOT_DIR")
                                ? qEnvironmentVariable("TAVORO_SCREENSHOT_DIR")
                                : QDir::current().filePath(QStringLiteral("screenshots/") + m_set);
        QDir().mkpath(dir);
        return dir;
    }

    // Visible texts laid out wider than their box (one line), or boxes wider than their parent.
    static void collectOverflows(QQuickItem *item, QStringList &out)
    {
        if (!item->isVisible() || item->opacity() == 0)
            return;
        if (item->inherits("QQuickText")) {
            const QString text = item->property("text").toString();
            const bool wraps = item->property("wrapMode").toInt() != 0;
            const bool elides = item->property("elide").toInt() != 0;
            if (!text.isEmpty() && !wraps && !elides && item->implicitWidth() > item->width() + 1)
                out.append(QStringLiteral("%1 (%2 > %3)").arg(text).arg(item->implicitWidth()).arg(item->width()));
            if (!text.isEmpty() && wraps && item->parentItem() && item->width() > item->parentItem()->width() + 1)
                out.append(QStringLiteral("%1 (box %2 > parent %3)").arg(text).arg(item->width()).arg(item->parentItem()->width()));
        }
        for (QQuickItem *child : item->childItems())
            collectOverflows(child, out);
    }

    QmlHarness &m_harness;
    QString m_set;
    QObject *m_language{nullptr};
    QObject *m_theme{nullptr};
    QVariant m_previousMode;
    QString m_code{QStringLiteral("en")};
    bool m_light{false};
};

// Puts the screenshot settings back, checks the window logged no QML error and closes it.
inline void closeShotWindow(std::unique_ptr<WindowShots> &shots, std::unique_ptr<QmlHarness> &harness)
{
    if (shots)
        shots->restore();
    if (harness)
        EXPECT_TRUE(harness->errors().isEmpty()) << harness->errors().toStdString();
    shots.reset();
    harness.reset();
}

} // namespace tavoro::testing
