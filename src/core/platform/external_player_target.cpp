/*
 * Turns one item of the channel's player list into an ExternalPlayerTarget, refusing items without
 * the two identifying texts and tolerating a missing label or icon.
 */
#include "external_player_target.h"

#include <QVariantMap>

namespace tavoro {

namespace {

// The type is checked before converting, since toString() would also turn a number into text; an
// absent key, another type and an empty string all give none.
std::optional<QString> targetText(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QLatin1String(key));
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = v.toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

std::optional<ExternalPlayerTarget> ExternalPlayerTarget::fromPlatform(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    const auto package = targetText(map, "packageName");
    const auto activity = targetText(map, "activityName");
    if (!package || !activity)
        return std::nullopt;
    ExternalPlayerTarget target;
    target.packageName = *package;
    target.activityName = *activity;
    // The label is only for display, so the package name can stand in for it.
    target.label = targetText(map, "label").value_or(*package);
    const QVariant icon = map.value(QStringLiteral("icon"));
    if (icon.typeId() == QMetaType::QByteArray)
        target.icon = icon.toByteArray();
    return target;
}

} // namespace tavoro
