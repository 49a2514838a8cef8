/*
 * Gives the preference panels their common behaviour: a panel supplies its options, values and
 * apply, and the base derives labels, filters out choices that change nothing and announces
 * changes. A language change and a watched cell both end in bump, which is what makes the rows be
 * read again. Cells can be watched only once takeContainer has stored the container.
 */
#include "settings_panel_view_model.h"

#include "l10n/language_controller.h"

namespace tavoro {

SettingsPanelViewModel::SettingsPanelViewModel(QObject *parent) : QObject(parent)
{
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &SettingsPanelViewModel::bump);
}

void SettingsPanelViewModel::takeContainer(fw::ProviderContainer &cells)
{
    // Stored before watchCells, because watch subscribes through this pointer.
    m_cells = &cells;
    watchCells();
}

SettingsPanelViewModel::~SettingsPanelViewModel() = default;

QVariantList SettingsPanelViewModel::options(const QString &) const
{
    return {};
}

QString SettingsPanelViewModel::value(const QString &) const
{
    return {};
}

QString SettingsPanelViewModel::valueLabel(const QString &row) const
{
    const QString current = value(row);
    for (const QVariant &o : options(row)) {
        const QVariantMap map = o.toMap();
        // Values are compared as text, so an option holding the number 5 matches a current value
        // of "5". The first match wins.
        if (map.value(QStringLiteral("value")).toString() == current)
            return map.value(QStringLiteral("label")).toString();
    }
    return {};
}

void SettingsPanelViewModel::choose(const QString &row, const QString &value)
{
    // The parameter hides the method of the same name, hence this->.
    if (value == this->value(row))
        return;
    apply(row, value);
}

bool SettingsPanelViewModel::isOn(const QString &) const
{
    return false;
}

void SettingsPanelViewModel::setOn(const QString &, bool) {}

QVariantMap SettingsPanelViewModel::option(const QString &value, const QString &label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

QString SettingsPanelViewModel::text(const QString &key, const QVariantList &args)
{
    return LanguageController::instance()->message(key, args);
}

void SettingsPanelViewModel::bump()
{
    // Raised before the signal, so a handler that reads the revision gets the new number.
    ++m_revision;
    Q_EMIT changed();
}

} // namespace tavoro
