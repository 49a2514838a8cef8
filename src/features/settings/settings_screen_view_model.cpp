#include "settings_screen_view_model.h"

#include "framework/qml_container.h"
#include "l10n/language_controller.h"
#include "settings_app_hooks.h"
#include "shared/feature_services.h"

#include <QElapsedTimer>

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

// The choice of the page just destroyed, for the one built in its place.
struct CarriedChoice {
    QString category;
    // since the page that made the choice went away
    QElapsedTimer since;
    // pages alive: the new page of a rebuild may come before the old one is gone
    int alive{0};
    // since the last page went away, whoever chose its category
    QElapsedTimer sinceAnyGone;
};
CarriedChoice &carriedChoice()
{
    static CarriedChoice choice;
    return choice;
}
constexpr qint64 kRebuildWindowMs = 1500;
// A rebuild makes the new page while the old one waits for deletion, or at the latest in the
// same stretch after it; the page reopened by the user comes later than that.
constexpr qint64 kRebuildGapMs = 250;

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
    CarriedChoice &carried = carriedChoice();
    m_rebuilt = carried.alive > 0 || (carried.sinceAnyGone.isValid() && carried.sinceAnyGone.elapsed() < kRebuildGapMs);
    ++carried.alive;
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &SettingsScreenViewModel::categoriesChanged);
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &SettingsScreenViewModel::activeChanged);
}

SettingsScreenViewModel::~SettingsScreenViewModel()
{
    --carriedChoice().alive;
    carriedChoice().sinceAnyGone.start();
    // only a choice of the user needs carrying: otherwise the route says the same
    if (m_userChose)
        carriedChoice().since.start();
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
    CarriedChoice &carried = carriedChoice();
    const bool rebuilt = !carried.category.isEmpty()
        && (carried.alive > 1 || (carried.since.isValid() && carried.since.elapsed() < kRebuildWindowMs));
    const QString wanted = rebuilt ? carried.category : category;
    if (!rebuilt)
        carried.category.clear();
    carried.since.invalidate();
    m_userChose = rebuilt;
    if (displayOrder().contains(wanted) && wanted != m_selected) {
        m_selected = wanted;
        Q_EMIT activeChanged();
    }
}

QUrl SettingsScreenViewModel::accountSectionSource() const
{
    return servedPageUrl(fw::requireContainerOf(this).read(settingsAppHooksProvider)->accountSectionPage);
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
    m_userChose = true;
    carriedChoice().category = category;
    Q_EMIT activeChanged();
}

} // namespace tavoro
