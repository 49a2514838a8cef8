// Holds the interface language for the whole application: the catalogue views read, Qt's own
// control texts, the default locale and the layout direction; views bind through L10n.qml.
#pragma once

#include "app_language.h"
#include "app_localizations.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QTranslator>
#include <QVariantList>

#include <memory>
#include <vector>


namespace tavoro {

class LanguageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString languageMode READ languageModeText WRITE setLanguageModeText NOTIFY languageModeChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY languageChanged)
    Q_PROPERTY(Qt::LayoutDirection layoutDirection READ layoutDirection NOTIFY languageChanged)
    Q_PROPERTY(int revision READ revision NOTIFY languageChanged)

public:
    static LanguageController *instance();
    static LanguageController *create(QQmlEngine *, QJSEngine *);

    const AppLocalizations &catalogue() const { return *m_catalogue; }

    AppLanguageMode mode() const { return m_mode; }
    void setMode(AppLanguageMode mode);
    QString languageModeText() const { return appLanguageModeStorageText(m_mode); }
    void setLanguageModeText(const QString &text) { setMode(appLanguageModeFromStorage(text)); }

    // The system's preferred locales used in automatic mode (the system's by default).
    void setSystemPreferredLocales(const QStringList &locales);

    QString localeName() const { return m_catalogue->localeName(); }
    Qt::LayoutDirection layoutDirection() const;
    int revision() const { return m_revision; }

    // A message by key; plural messages take their count among the arguments.
    Q_INVOKABLE QString message(const QString &key, const QVariantList &args = {}) const;

Q_SIGNALS:
    void languageModeChanged();
    void languageChanged();

private:
    explicit LanguageController(QObject *parent = nullptr);
    void apply();
    void installQtTranslations(const QString &code);

    AppLanguageMode m_mode{AppLanguageMode::automatic};
    QStringList m_systemLocales;
    std::unique_ptr<AppLocalizations> m_catalogue;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    int m_revision{0};
};

} // namespace tavoro
