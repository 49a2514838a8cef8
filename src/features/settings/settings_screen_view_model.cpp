#include "settings_screen_view_model.h"

#include "l10n/language_controller.h"

namespace tavoro {

namespace {
QString titleKey(const QString &id)
{
    if (id == QLatin1String("catalog"))
        return QStringLiteral("settingsCategoryCatalog");
    QString key = id;
    key[0] = key[0].toUpper();
    return QStringLiteral("settingsCategory") + key;
}

QString iconOf(const QString &id)
{
    static const QHash<QString, QString> icons{{QStringLiteral("account"), QStringLiteral("users")},
                                               {QStringLiteral("subscription"), QStringLiteral("serverStack")},
                                               {QStringLiteral("appearance"), QStringLiteral("sliders")},
                                               {QStringLiteral("playback"), QStringLiteral("monitorPlay")},
                                               {QStringLiteral("catalog"), QStringLiteral("sparkleInfo")},
                                               {QStringLiteral("storage"), QStringLiteral("databaseClock")},
                                               {QStringLiteral("information"), QStringLiteral("infoCircle")}};
    return icons.value(id);
}
} // namespace

SettingsScreenViewModel::SettingsScreenViewModel(QObject *parent) : QObject(parent)
{
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &SettingsScreenViewModel::categoriesChanged);
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &SettingsScreenViewModel::activeChanged);
}

const QStringList &SettingsScreenViewModel::displayOrder()
{
    static const QStringList order{QStringLiteral("account"),  QStringLiteral("subscription"), QStringLiteral("appearance"),
                                   QStringLiteral("playback"), QStringLiteral("catalog"),      QStringLiteral("storage"),
                                   QStringLiteral("information")};
    return order;
}

QVariantList SettingsScreenViewModel::categories() const
{
    QVariantList out;
    for (const QString &id : displayOrder())
        out.append(QVariantMap{{QStringLiteral("id"), id},
                               {QStringLiteral("title"), LanguageController::instance()->message(titleKey(id))},
                               {QStringLiteral("icon"), iconOf(id)}});
    return out;
}

void SettingsScreenViewModel::setInitialCategory(const QString &category)
{
    if (m_initialApplied)
        return;
    m_initialApplied = true;
    m_initial = category;
    if (displayOrder().contains(category) && category != m_selected) {
        m_selected = category;
        Q_EMIT activeChanged();
    }
}

QString SettingsScreenViewModel::activeTitle() const
{
    return LanguageController::instance()->message(titleKey(m_selected));
}

void SettingsScreenViewModel::select(const QString &category)
{
    if (!displayOrder().contains(category) || category == m_selected)
        return;
    m_selected = category;
    Q_EMIT activeChanged();
}

} // namespace tavoro
