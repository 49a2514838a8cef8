// The fake backend's account profiles, their playlists and the sync of favourites, history and
// preferences: whole lists in, changes since a cursor out.
#include "fake_tavoro_backend.h"

#include "fake_tavoro_backend_util.h"

namespace tavoro::fakes {

using namespace backendfake;

namespace {

// Looks only at whether a key is there, not at its value: {"xtream_url": ""} counts too, and
// profileRoute then replaces the whole playlist.
bool hasCredentialKeys(const QJsonObject &body)
{
    for (const char *key : {"xtream_url", "xtream_username", "xtream_password", "m3u_url"}) {
        if (body.contains(QLatin1String(key)))
            return true;
    }
    return false;
}

// Gives strings and numbers one textual form, so item_id 42 and "42" end up under the same key. A
// fraction is cut off (3.9 becomes "3"). Booleans, null, objects and missing values give an empty
// text, which callers take as "no key".
QString textOf(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    return {};
}

} // namespace

// Carries only has_credentials, never the playlist itself; the credentials go out through
// syncRoute's "credentials" answer alone. An empty avatar or an unset colour is left out rather
// than sent as an empty value.
QJsonObject FakeTavoroBackend::profileJson(const Profile &p) const
{
    QJsonObject o{{QStringLiteral("id"), p.id}, {QStringLiteral("name"), p.name}, {QStringLiteral("has_credentials"), p.playlist.isSet()}};
    if (!p.avatar.isEmpty())
        o.insert(QStringLiteral("avatar"), p.avatar);
    // Tests whether a colour was set, so a colour of 0 is still sent. It travels as a double
    // because values such as 0xFF7E57C2 (4286470082) don't fit a signed 32-bit int, while a double
    // holds them exactly.
    if (p.accentColor)
        o.insert(QStringLiteral("accent_color"), double(*p.accentColor));
    return o;
}

// Unknown ids and profiles of another account both give null, so a caller can't tell them apart
// and profileRoute answers 404 for either. The pointer leads into m_profiles and must not be used
// once that profile is removed.
FakeTavoroBackend::Profile *FakeTavoroBackend::ownedProfile(const Account &account, const QString &id)
{
    auto it = m_profiles.find(id);
    return it == m_profiles.end() || it->accountId != account.id ? nullptr : &*it;
}

// Returns an empty id when no account has the e-mail. The name is stored as given, without the
// trimming and the blank check of the POST route.
QString FakeTavoroBackend::addProfile(const QString &email, const QString &name, const QString &avatar, qint64 accentColor,
                                      const Playlist &playlist)
{
    std::lock_guard lock(m_stateMutex);
    Account *account = accountByEmail(email);
    if (!account)
        return {};
    Profile p;
    p.id = QStringLiteral("prof-%1").arg(m_nextId++);
    p.accountId = account->id;
    p.name = name;
    p.avatar = avatar;
    // Always sets the colour, whereas a profile made by POST without a numeric accent_color has
    // none.
    p.accentColor = accentColor;
    p.playlist = playlist;
    // The map holds the profile and profileOrder makes it visible: listings walk the order, so an
    // id missing there could be fetched by id but would never be listed.
    m_profiles.insert(p.id, p);
    account->profileOrder.append(p.id);
    return p.id;
}

// Adds or overwrites records and removes none. Unlike a PUT, it stamps every record with the
// current time even when nothing changed, so the next incremental sync reports them all. An
// unknown profile or kind is ignored silently.
void FakeTavoroBackend::seedProfileRecords(const QString &profileId, const QString &what, const QJsonArray &records)
{
    std::lock_guard lock(m_stateMutex);
    auto it = m_profiles.find(profileId);
    if (it == m_profiles.end() || (what != u"history" && what != u"favorites" && what != u"preferences"))
        return;
    const QDateTime t = nowLocked();
    if (what == u"preferences") {
        for (const QJsonValue &v : records) {
            const QString key = textOf(v.toObject().value(QStringLiteral("key")));
            if (!key.isEmpty())
                it->preferences[key] = Stamped{QJsonObject{{QStringLiteral("key"), key},
                                                           {QStringLiteral("value"), textOf(v.toObject().value(QStringLiteral("value")))}},
                                               t};
        }
        return;
    }
    std::map<QString, Stamped> &map = what == u"history" ? it->history : it->favorites;
    for (const QJsonValue &v : records) {
        const QJsonObject r = v.toObject();
        const QString type = textOf(r.value(QStringLiteral("type")));
        const QString item = textOf(r.value(QStringLiteral("item_id")));
        // The record is stored just as it came. A favourite seeded with item_id 42 as a number
        // shares its key with a pushed "42", but the records differ, so the first PUT of it gives
        // it a new stamp.
        if (!type.isEmpty() && !item.isEmpty())
            map[type + QLatin1Char('|') + item] = Stamped{r, t};
    }
}

void FakeTavoroBackend::setProfilePlaylist(const QString &email, const QString &profileId, const Playlist &playlist)
{
    std::lock_guard lock(m_stateMutex);
    Account *account = accountByEmail(email);
    if (Profile *p = account ? ownedProfile(*account, profileId) : nullptr)
        p->playlist = playlist;
}

QJsonArray FakeTavoroBackend::profilesOf(const QString &email) const
{
    std::lock_guard lock(m_stateMutex);
    QJsonArray out;
    const Account *account = accountByEmail(email);
    if (!account)
        return out;
    for (const QString &id : account->profileOrder) {
        // Skips an id without a profile; value() would otherwise yield a default-made profile with
        // an empty id.
        if (m_profiles.contains(id))
            out.append(profileJson(m_profiles.value(id)));
    }
    return out;
}

namespace {
// The records come out in key order ("type|item_id"), not in the order they were pushed. The stamp
// is added to a copy, replacing any updated_at a seeded record brought along.
template<typename Map>
QJsonArray recordsOf(const Map &map)
{
    QJsonArray out;
    for (const auto &[key, stamped] : map) {
        QJsonObject o = stamped.record;
        o.insert(QStringLiteral("updated_at"), isoTime(stamped.updatedAt));
        out.append(o);
    }
    return out;
}
} // namespace

// No e-mail is given, so the id is struck from every account's order; for accounts without it this
// does nothing. Playlist and synced records go with the profile.
void FakeTavoroBackend::removeProfile(const QString &profileId)
{
    std::lock_guard lock(m_stateMutex);
    for (Account &account : m_accounts)
        account.profileOrder.removeAll(profileId);
    m_profiles.remove(profileId);
}

QJsonArray FakeTavoroBackend::favoritesOf(const QString &profileId) const
{
    std::lock_guard lock(m_stateMutex);
    return m_profiles.contains(profileId) ? recordsOf(m_profiles.value(profileId).favorites) : QJsonArray();
}

QJsonArray FakeTavoroBackend::historyOf(const QString &profileId) const
{
    std::lock_guard lock(m_stateMutex);
    return m_profiles.contains(profileId) ? recordsOf(m_profiles.value(profileId).history) : QJsonArray();
}

QJsonObject FakeTavoroBackend::preferencesOf(const QString &profileId) const
{
    std::lock_guard lock(m_stateMutex);
    QJsonObject out;
    if (!m_profiles.contains(profileId))
        return out;
    // value() returns a temporary copy, and looping directly over its member keeps the whole copy
    // alive until the loop ends. Going through a function that returns a reference to the map
    // would lose that.
    for (const auto &[key, stamped] : m_profiles.value(profileId).preferences)
        out.insert(key, stamped.record.value(QStringLiteral("value")));
    return out;
}

// Takes no lock itself: account points into shared state, so the caller must hold m_stateMutex
// throughout.
FakeReply FakeTavoroBackend::profilesRoute(const FakeRequest &request)
{
    FakeReply refusal;
    Account *account = authorised(request, refusal);
    if (!account)
        return refusal;
    if (request.method == "GET") {
        QJsonArray out;
        for (const QString &id : account->profileOrder) {
            if (m_profiles.contains(id))
                out.append(profileJson(m_profiles.value(id)));
        }
        return jsonReply(out);
    }
    if (request.method != "POST")
        return errorReply(405, QStringLiteral("method_not_allowed"));
    const QJsonObject body = bodyObject(request);
    // A name that isn't a string reads as empty, so {"name": 5} is refused just like a blank one.
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        return errorReply(400, QStringLiteral("name_required"));
    // Playlist keys in the body are not read here: a new profile starts with has_credentials false
    // and gets its playlist by a later PATCH.
    Profile p;
    p.id = QStringLiteral("prof-%1").arg(m_nextId++);
    p.accountId = account->id;
    p.name = name;
    p.avatar = body.value(QStringLiteral("avatar")).toString();
    if (body.value(QStringLiteral("accent_color")).isDouble())
        p.accentColor = qint64(body.value(QStringLiteral("accent_color")).toDouble());
    m_profiles.insert(p.id, p);
    account->profileOrder.append(p.id);
    return jsonReply(profileJson(p), 201);
}

FakeReply FakeTavoroBackend::profileRoute(const FakeRequest &request)
{
    FakeReply refusal;
    Account *account = authorised(request, refusal);
    if (!account)
        return refusal;
    // "/profiles/<id>[/<what>]" with the id as one (decoded) path segment
    const QString rest = request.path.mid(10);
    // "/profiles/prof-3/history" leaves "prof-3/history" once the 10 characters of "/profiles/"
    // are gone: the slash is at 6, id is "prof-3" and what is "history". Without a second slash,
    // or with nothing after it, what is empty and the request concerns the profile itself.
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString id = slash < 0 ? rest : rest.left(slash);
    const QString what = slash < 0 ? QString() : rest.mid(slash + 1);
    Profile *profile = ownedProfile(*account, id);
    if (!profile)
        return errorReply(404, QStringLiteral("profile_not_found"));

    if (!what.isEmpty())
        return syncRoute(request, *profile, what);
    if (request.method == "DELETE") {
        // After the removal below, profile dangles, so this branch must return without touching
        // it; id is a separate copy and stays valid.
        account->profileOrder.removeAll(id);
        m_profiles.remove(id);
        return FakeReply::text({}, 204);
    }
    if (request.method != "PATCH")
        return errorReply(405, QStringLiteral("method_not_allowed"));
    const QJsonObject body = bodyObject(request);
    // A PATCH changes only the fields it names. A blank name is passed over without an error and
    // the old one stays.
    if (body.contains(QStringLiteral("name"))) {
        const QString name = body.value(QStringLiteral("name")).toString().trimmed();
        if (!name.isEmpty())
            profile->name = name;
    }
    // An empty avatar clears the stored one, whereas a null accent_color below leaves the colour
    // as it was.
    if (body.contains(QStringLiteral("avatar")))
        profile->avatar = body.value(QStringLiteral("avatar")).toString();
    if (body.value(QStringLiteral("accent_color")).isDouble())
        profile->accentColor = qint64(body.value(QStringLiteral("accent_color")).toDouble());
    // One credential key replaces the whole playlist, and keys left out become empty: sending only
    // xtream_password drops the URL. Without "kind" the playlist counts as xtream, so a body with
    // just m3u_url yields has_credentials false; it needs "kind": "m3u" as well.
    if (hasCredentialKeys(body)) {
        Playlist p;
        p.kind = body.value(QStringLiteral("kind")).toString(QStringLiteral("xtream"));
        p.xtreamUrl = body.value(QStringLiteral("xtream_url")).toString();
        p.xtreamUsername = body.value(QStringLiteral("xtream_username")).toString();
        p.xtreamPassword = body.value(QStringLiteral("xtream_password")).toString();
        p.m3uUrl = body.value(QStringLiteral("m3u_url")).toString();
        profile->playlist = p;
    } else if (body.size() == 1 && body.value(QStringLiteral("kind")).toString() == QLatin1String("xtream")) {
        // a lone {"kind": "xtream"} is how a profile's playlist is cleared
        profile->playlist = Playlist{};
    }
    return jsonReply(profileJson(*profile));
}

// The two GET answers come first, and after them anything but PUT gets 405. So GET on "history" is
// a 405, while PUT on "credentials" or an unknown name falls through to the 404 at the end.
FakeReply FakeTavoroBackend::syncRoute(const FakeRequest &request, Profile &profile, const QString &what)
{
    // Read once, so all changes of one push share a stamp, and synced_at is the very time against
    // which a client's next cursor is compared.
    const QDateTime t = nowLocked();
    const QJsonObject body = bodyObject(request);
    if (what == QLatin1String("credentials") && request.method == "GET") {
        if (!profile.playlist.isSet())
            return errorReply(404, QStringLiteral("no_credentials"));
        const Playlist &p = profile.playlist;
        return jsonReply(QJsonObject{{QStringLiteral("kind"), p.kind},
                                     {QStringLiteral("xtream_url"), p.xtreamUrl},
                                     {QStringLiteral("xtream_username"), p.xtreamUsername},
                                     {QStringLiteral("xtream_password"), p.xtreamPassword},
                                     {QStringLiteral("m3u_url"), p.m3uUrl}});
    }
    if (what == QLatin1String("sync") && request.method == "GET") {
        // Without a cursor the answer holds everything. With one, an entry dropped by a PUT is
        // simply absent, as no deletion is recorded; only the full lists show that it is gone.
        std::optional<QDateTime> since;
        const QString sinceText = request.param(QStringLiteral("since"));
        if (!sinceText.isEmpty()) {
            since = QDateTime::fromString(sinceText, Qt::ISODateWithMs);
            if (!since->isValid())
                return errorReply(400, QStringLiteral("invalid_since"));
        }
        // Inclusive: a change stamped in the same instant as the cursor is sent again rather than lost.
        const auto changed = [&](const auto &map) {
            QJsonArray out;
            for (const auto &[key, stamped] : map) {
                if (since && stamped.updatedAt < *since)
                    continue;
                QJsonObject o = stamped.record;
                o.insert(QStringLiteral("updated_at"), isoTime(stamped.updatedAt));
                out.append(o);
            }
            return out;
        };
        return jsonReply(QJsonObject{{QStringLiteral("favorites"), changed(profile.favorites)},
                                     {QStringLiteral("history"), changed(profile.history)},
                                     {QStringLiteral("preferences"), changed(profile.preferences)},
                                     {QStringLiteral("synced_at"), isoTime(t)}});
    }
    if (request.method != "PUT")
        return errorReply(405, QStringLiteral("method_not_allowed"));

    // Whole lists replace what was stored; unchanged entries keep their stamps.
    const auto replaceAll = [&](std::map<QString, Stamped> &map, const QJsonArray &list, const auto &keyOf, const auto &normalise) {
        // Built beside the old map so that old stamps can still be looked up. Entries missing from
        // the list vanish, and an empty list clears everything. Values that aren't objects or lack
        // a key are skipped, and of two entries with one key the last wins.
        std::map<QString, Stamped> next;
        for (const QJsonValue &v : list) {
            if (!v.isObject())
                continue;
            const QJsonObject record = normalise(v.toObject());
            const QString key = keyOf(record);
            if (key.isEmpty())
                continue;
            auto old = map.find(key);
            // An entry stored at 10:00 and pushed again unchanged at 11:00 keeps 10:00, so a
            // cursor of 10:30 doesn't bring it back; if its position_seconds went from 60 to 90 it
            // gets 11:00 and is sent.
            const bool same = old != map.end() && old->second.record == record;
            next[key] = Stamped{record, same ? old->second.updatedAt : t};
        }
        map = std::move(next);
    };
    const auto typeAndId = [](const QJsonObject &r) {
        const QString type = textOf(r.value(QStringLiteral("type")));
        const QString item = textOf(r.value(QStringLiteral("item_id")));
        return type.isEmpty() || item.isEmpty() ? QString() : type + QLatin1Char('|') + item;
    };
    if (what == QLatin1String("favorites")) {
        const QJsonValue list = body.value(QStringLiteral("favorites"));
        // Refused before anything is replaced: a body without the list must not be taken for an
        // empty list, which would wipe the favourites.
        if (!list.isArray())
            return errorReply(400, QStringLiteral("favorites_required"));
        // Reduced to two texts, so extra fields or a numeric item_id don't make a known favourite
        // look changed.
        replaceAll(profile.favorites, list.toArray(), typeAndId, [](const QJsonObject &r) {
            return QJsonObject{{QStringLiteral("type"), textOf(r.value(QStringLiteral("type")))},
                               {QStringLiteral("item_id"), textOf(r.value(QStringLiteral("item_id")))}};
        });
        return okReply();
    }
    if (what == QLatin1String("history")) {
        const QJsonValue list = body.value(QStringLiteral("history"));
        if (!list.isArray())
            return errorReply(400, QStringLiteral("history_required"));
        // History keeps all its fields except updated_at. A client may push back records as the
        // sync answer gave them, and that stamp would make each one differ from the stored record.
        replaceAll(profile.history, list.toArray(), typeAndId, [](QJsonObject r) {
            r.remove(QStringLiteral("updated_at"));
            return r;
        });
        return okReply();
    }
    if (what == QLatin1String("preferences")) {
        // Preferences are upserted key by key: a push sends only what changed.
        const QJsonValue list = body.value(QStringLiteral("preferences"));
        if (!list.isArray())
            return errorReply(400, QStringLiteral("preferences_required"));
        for (const QJsonValue &v : list.toArray()) {
            const QJsonObject r = v.toObject();
            const QString key = textOf(r.value(QStringLiteral("key")));
            if (key.isEmpty())
                continue;
            const QJsonObject record{{QStringLiteral("key"), key}, {QStringLiteral("value"), textOf(r.value(QStringLiteral("value")))}};
            auto old = profile.preferences.find(key);
            // Skipping an equal value keeps its old stamp, so a repeated push doesn't send the
            // preference round again. Keys not in the list stay as they are.
            if (old != profile.preferences.end() && old->second.record == record)
                continue;
            profile.preferences[key] = Stamped{record, t};
        }
        return okReply();
    }
    return errorReply(404, QStringLiteral("not_found"));
}

} // namespace tavoro::fakes
