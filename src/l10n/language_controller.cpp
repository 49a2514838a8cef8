/*
 * Resolves the language mode and the system locales to one locale code and switches everything
 * that depends on it together. Both setters store their input and call apply(), which compares the
 * resulting code with the loaded catalogue and stops when they match. On a real change it replaces
 * the catalogue, Qt's translators, the default locale and the layout direction, and only then
 * emits languageChanged, so listeners find the new state complete. message() reads from whichever
 * catalogue is current.
 */
#include "language_controller.h"

#include "app_localizations_lookup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace tavoro {
namespace {
Q_LOGGING_CATEGORY(lcLanguage, "tavoro.l10n")
}

LanguageController::LanguageController(QObject *parent)
    : QObject(parent), m_systemLocales(systemPreferredLocales())
{
    // The catalogue has to be loaded first, because layoutDirection() below reads its locale name.
    // Only right-to-left is set here, since Qt starts out left-to-right.
    m_catalogue = lookupAppLocalizations(effectiveAppLocale(m_mode, m_systemLocales));
    installQtTranslations(m_catalogue->localeName());
    if (layoutDirection() == Qt::RightToLeft && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
}

LanguageController *LanguageController::instance()
{
    static LanguageController *controller = new LanguageController(QCoreApplication::instance());
    return controller;
}

LanguageController *LanguageController::create(QQmlEngine *, QJSEngine *)
{
    LanguageController *controller = instance();
    // The controller is shared with C++ callers, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void LanguageController::setMode(AppLanguageMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Handlers of this signal still see the previous catalogue. A mode that resolves to the
    // language already shown emits nothing further.
    Q_EMIT languageModeChanged();
    apply();
}

void LanguageController::setSystemPreferredLocales(const QStringList &locales)
{
    m_systemLocales = locales;
    apply();
}

Qt::LayoutDirection LanguageController::layoutDirection() const
{
    return m_catalogue->localeName() == u"ar" ? Qt::RightToLeft : Qt::LeftToRight;
}

void LanguageController::apply()
{
    const QString code = effectiveAppLocale(m_mode, m_systemLocales);
    if (code == m_catalogue->localeName())
        return;
    m_catalogue = lookupAppLocalizations(code);
    installQtTranslations(code);
    QLocale::setDefault(QLocale(code));
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(layoutDirection());
    // Raised before the signal, so bindings that re-evaluate on it read the new number.
    ++m_revision;
    Q_EMIT languageChanged();
}

void LanguageController::installQtTranslations(const QString &code)
{
    // The application keeps plain pointers to installed translators, so they are taken out before
    // clear() destroys them.
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
    // Qt's built-in texts are already English and need no translator.
    if (code == u"en")
        return;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale locale(code);
    for (const char *catalogue : {"qtbase", "qtdeclarative"}) {
        auto translator = std::make_unique<QTranslator>();
        // the locale's ui languages let "pt" find the Brazilian files Debian ships
        if (!translator->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), dir)) {
            qCInfo(lcLanguage) << "no Qt translation" << catalogue << "for" << code;
            continue;
        }
        QCoreApplication::installTranslator(translator.get());
        // Moving the unique_ptr leaves the translator at the same address, so the pointer
        // installed above stays valid.
        m_translators.push_back(std::move(translator));
    }
}

QString LanguageController::message(const QString &key, const QVariantList &args) const
{
    const int index = AppLocalizations::keyIndex(key);
    if (index < 0) {
        qCWarning(lcLanguage) << "unknown message key" << key;
        // An unknown key comes back as its own text, so the view shows the key instead of a blank.
        return key;
    }
    QStringList texts;
    texts.reserve(args.size());
    for (const QVariant &arg : args)
        texts.append(arg.toString());
    return m_catalogue->messageAt(index, texts);
}

} // namespace tavoro
