/*
 * Decides which entries a card's menu shows and translates between QML maps and the C++ target,
 * context and entry types. Maps coming from QML pass through targetFrom, the pure rules run on the
 * structs, and the results go back as maps whose action is a name from one shared table. perform
 * turns such a name back into the enum and starts the action on the container that belongs to this
 * object. Favourite state, the artwork key and the favourite entry all rest on the same kind and
 * id pair, so they agree about which item is meant.
 */
#include "media_card_menu.h"

#include "framework/qml_container.h"
#include "media_card_menu_actions.h"
#include "poster_pin_cache.h"

#include <QPointer>

namespace tavoro {

namespace {
// Indexed by the enum's value in both directions, so the order must match MediaCardMenuAction
// exactly: "cast" is at index 5 and A::cast is 5. A new action needs its name at the same position
// here.
const char *const actionNames[] = {"showDetail", "favorite", "moveToFolder", "extra",
                                   "sendToTv", "cast", "openExternalPlayer", "remove"};

std::optional<MediaCardMenuAction> actionNamed(const QString &name)
{
    for (int i = 0; i < int(std::size(actionNames)); ++i) {
        if (name == QLatin1String(actionNames[i]))
            return MediaCardMenuAction(i);
    }
    // An unknown name gives no action, which makes perform return without doing anything.
    return std::nullopt;
}
} // namespace

QString MediaCardMenuTarget::favoriteKind() const
{
    if (kind == u"series")
        return QStringLiteral("series");
    if (kind == u"live")
        return QStringLiteral("live");
    return QStringLiteral("vod");
}

// A series is favourited as a whole, by its show id, while id may hold one episode. An episode
// card with id 900 and seriesId 12 gives 12; without a seriesId the result is 0, so canFavorite is
// false and the favourite entry is left out.
qint64 MediaCardMenuTarget::favoriteId() const
{
    return kind == u"series" ? seriesId.value_or(0) : id;
}

std::optional<QString> MediaCardMenuTarget::artworkKey() const
{
    if (!canFavorite())
        return std::nullopt;
    return posterPinKey(favoriteKind(), favoriteId());
}

std::vector<MediaCardMenuEntry> mediaCardMenuEntries(const MediaCardMenuTarget &target,
                                                     const MediaCardMenuContext &context)
{
    using A = MediaCardMenuAction;
    std::vector<MediaCardMenuEntry> entries;
    if (context.hasShowDetail)
        entries.push_back({A::showDetail, QStringLiteral("details"), {}, QStringLiteral("info_outline"), {}});
    if (target.canFavorite()) {
        entries.push_back({A::favorite,
                           context.isFavorite ? QStringLiteral("removeFromFavorites") : QStringLiteral("addToFavorites"),
                           {}, context.isFavorite ? QStringLiteral("favorite") : QStringLiteral("favorite_border"),
                           context.isFavorite ? QStringLiteral("assets/icons/category/heart_filled.svg")
                                              : QStringLiteral("assets/icons/category/heart.svg")});
    }
    // Only a channel that is already a favourite can be moved, and only when there is a folder to
    // move it to.
    if (target.kind == u"live" && context.isFavorite && context.hasFavoriteFolders)
        entries.push_back({A::moveToFolder, QStringLiteral("favoriteFolderMove"), {}, QStringLiteral("drive_file_move"), {}});
    for (int i = 0; i < context.extraLabels.size(); ++i) {
        // The labels set the number of extras. value(i) gives an empty icon when the icon list is
        // shorter, where operator[] would be out of range.
        MediaCardMenuEntry extra{A::extra, {}, context.extraLabels[i], context.extraIcons.value(i), {}};
        // Extras share one action, so this index is what tells the caller which of them was
        // chosen.
        extra.extraIndex = i;
        entries.push_back(extra);
    }
    entries.push_back({A::sendToTv, QStringLiteral("playerSendToTv"), {}, QStringLiteral("connected_tv"),
                       QStringLiteral("assets/icons/player/player_sendtv.svg")});
    if (context.providerActive)
        entries.push_back({A::cast, QStringLiteral("castToTv"), {}, QStringLiteral("cast"),
                           QStringLiteral("assets/icons/player/player_cast.svg")});
    entries.push_back({A::openExternalPlayer, QStringLiteral("actionOpenExternalPlayer"), {}, QStringLiteral("open_in_new"),
                       QStringLiteral("assets/icons/player/player_externallink.svg")});
    if (context.hasRemove) {
        // Exactly one of labelKey and label is filled: the message key when the context brings no
        // label, else the given text.
        MediaCardMenuEntry remove{A::remove,
                                  context.removeLabel.isEmpty() ? QStringLiteral("removeFromContinueWatching") : QString(),
                                  context.removeLabel, QStringLiteral("delete_outline"), {}};
        remove.destructive = true;
        entries.push_back(remove);
    }
    return entries;
}

MediaCardMenuTarget MediaCardMenu::targetFrom(const QVariantMap &map)
{
    MediaCardMenuTarget t;
    t.kind = map.value(QStringLiteral("kind")).toString();
    t.id = map.value(QStringLiteral("id")).toLongLong();
    // The key's presence decides whether the optional is set. A present value that is not a number
    // becomes 0, which favoriteId and the episode lookup treat like a missing id.
    if (map.contains(QStringLiteral("seriesId")))
        t.seriesId = map.value(QStringLiteral("seriesId")).toLongLong();
    // The default applies only when the key is absent; a key that holds an empty string stays
    // empty.
    t.containerExtension = map.value(QStringLiteral("containerExtension"), QStringLiteral("mp4")).toString();
    if (map.contains(QStringLiteral("name")))
        t.name = map.value(QStringLiteral("name")).toString();
    if (map.contains(QStringLiteral("poster")))
        t.poster = map.value(QStringLiteral("poster")).toString();
    t.lastPositionMs = map.value(QStringLiteral("lastPositionMs")).toLongLong();
    return t;
}

QVariantList MediaCardMenu::entries(const QVariantMap &target, const QVariantMap &context)
{
    MediaCardMenuContext c;
    c.hasShowDetail = context.value(QStringLiteral("hasShowDetail")).toBool();
    c.isFavorite = context.value(QStringLiteral("isFavorite")).toBool();
    c.hasFavoriteFolders = context.value(QStringLiteral("hasFavoriteFolders")).toBool();
    c.providerActive = context.value(QStringLiteral("providerActive")).toBool();
    c.hasRemove = context.value(QStringLiteral("hasRemove")).toBool();
    c.removeLabel = context.value(QStringLiteral("removeLabel")).toString();
    c.extraLabels = context.value(QStringLiteral("extraLabels")).toStringList();
    c.extraIcons = context.value(QStringLiteral("extraIcons")).toStringList();
    QVariantList out;
    for (const MediaCardMenuEntry &e : mediaCardMenuEntries(targetFrom(target), c)) {
        out.append(QVariantMap{{QStringLiteral("action"), QString::fromLatin1(actionNames[int(e.action)])},
                               {QStringLiteral("labelKey"), e.labelKey},
                               {QStringLiteral("label"), e.label},
                               // no icon and no picture: the three-dot icon
                               {QStringLiteral("icon"), e.icon.isEmpty() && e.iconAsset.isEmpty()
                                                            ? QStringLiteral("keyboard_control") : e.icon},
                               {QStringLiteral("iconAsset"), e.iconAsset},
                               {QStringLiteral("destructive"), e.destructive},
                               {QStringLiteral("extraIndex"), e.extraIndex}});
    }
    return out;
}

QString MediaCardMenu::artworkKey(const QVariantMap &target)
{
    return targetFrom(target).artworkKey().value_or(QString());
}

void MediaCardArtworkKey::setTarget(const QVariantMap &target)
{
    // The target is stored and announced on each call, even when equal, and before the key is
    // worked out, so a handler of targetChanged that reads key still gets the previous one.
    m_target = target;
    Q_EMIT targetChanged();
    const QString key = MediaCardMenu::artworkKey(target);
    // Different targets can share a key: two episodes with seriesId 12 both give the key of series
    // 12, and bindings on key are then not woken.
    if (key == m_key)
        return;
    m_key = key;
    Q_EMIT keyChanged();
}

QVariantMap MediaCardMenu::contextFor(const QVariantMap &target) const
{
    fw::ProviderContainer *cells = fw::containerOf(this);
    if (!cells)
        return {};
    // Only the three values known to the app's state are returned. entries also reads
    // hasShowDetail, hasRemove, removeLabel and the extras from its context, and those come from
    // the caller.
    const MediaCardMenuContext c = mediaCardMenuContextFor(*cells, targetFrom(target));
    return {{QStringLiteral("isFavorite"), c.isFavorite},
            {QStringLiteral("hasFavoriteFolders"), c.hasFavoriteFolders},
            {QStringLiteral("providerActive"), c.providerActive}};
}

void MediaCardMenu::perform(const QString &action, const QVariantMap &target, QObject *view)
{
    const std::optional<MediaCardMenuAction> chosen = actionNamed(action);
    fw::ProviderContainer *cells = fw::containerOf(this);
    if (!chosen || !cells)
        return;
    // The QPointer clears itself when the view is destroyed, so the callback can be asked at any
    // later time. A null view counts as gone from the start, and then nothing runs.
    QPointer<QObject> guard(view);
    performMediaCardMenuAction(*cells, *chosen, targetFrom(target), [guard] { return !guard.isNull(); });
}

QVariantList MediaCardMenu::tvRows(const QVariantMap &target, bool hasShowDetail) const
{
    const MediaCardMenuTarget t = targetFrom(target);
    fw::ProviderContainer *cells = fw::containerOf(this);
    // Without a container the rows are still built, as for an item that is not a favourite.
    const bool favourite = cells && mediaCardMenuContextFor(*cells, t).isFavorite;
    QVariantList out;
    for (const TvMediaCardMenuRow &row : tvMediaCardMenuRows(t, hasShowDetail, favourite)) {
        out.append(QVariantMap{{QStringLiteral("action"), QString::fromLatin1(actionNames[int(row.action)])},
                               {QStringLiteral("icon"), row.icon},
                               {QStringLiteral("labelKey"), row.labelKey}});
    }
    return out;
}

} // namespace tavoro
