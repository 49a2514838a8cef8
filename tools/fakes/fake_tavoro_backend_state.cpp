// The fake backend's lasting state for the demo stack: accounts, tokens and profiles with their
// synced records, as one JSON file rewritten after every request that may change them.
#include "fake_tavoro_backend.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace tavoro::fakes {

namespace {

// Normalises to UTC with milliseconds, so 12:00:00.250 at +02:00 is stored as 10:00:00.250Z. An
// invalid time becomes an empty string, which fromIso turns back into an invalid time, so "not
// set" survives a save and restore.
QString isoMs(const QDateTime &t)
{
    return t.isValid() ? t.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// A missing key or a non-string value reads as an empty string here and so gives an invalid
// QDateTime rather than an error.
QDateTime fromIso(const QJsonValue &v)
{
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

QJsonArray toStrings(const QStringList &list)
{
    QJsonArray out;
    for (const QString &s : list)
        out.append(s);
    return out;
}

} // namespace

// Builds the whole snapshot under one lock, so accounts, tokens and profiles in it belong to the
// same moment. The key names are the file format: restoreState looks up the same strings, and a
// key changed on one side only would silently load as its default.
QJsonObject FakeTavoroBackend::saveState() const
{
    std::lock_guard lock(m_stateMutex);
    QJsonArray accounts;
    for (const Account &a : m_accounts)
        accounts.append(QJsonObject{{QStringLiteral("id"), a.id},
                                    {QStringLiteral("email"), a.email},
                                    {QStringLiteral("password"), a.password},
                                    {QStringLiteral("email_verified"), a.emailVerified},
                                    {QStringLiteral("verify_code"), a.verifyCode},
                                    {QStringLiteral("profile_order"), toStrings(a.profileOrder)}});
    QJsonObject tokens;
    for (auto it = m_tokens.cbegin(); it != m_tokens.cend(); ++it)
        tokens.insert(it.key(), QJsonObject{{QStringLiteral("account"), it->accountId},
                                            {QStringLiteral("expires_at"), isoMs(it->expiresAt)},
                                            {QStringLiteral("refresh"), it->refresh},
                                            {QStringLiteral("revoked"), it->revoked}});
    // Shared by favorites, history and preferences. The map key becomes the JSON key, and each
    // entry keeps its own update time beside the record.
    const auto stampedJson = [](const std::map<QString, Stamped> &map) {
        QJsonObject out;
        for (const auto &[key, stamped] : map)
            out.insert(key, QJsonObject{{QStringLiteral("record"), stamped.record}, {QStringLiteral("updated_at"), isoMs(stamped.updatedAt)}});
        return out;
    };
    QJsonArray profiles;
    for (const Profile &p : m_profiles) {
        QJsonObject o{{QStringLiteral("id"), p.id},
                      {QStringLiteral("account"), p.accountId},
                      {QStringLiteral("name"), p.name},
                      {QStringLiteral("avatar"), p.avatar},
                      {QStringLiteral("playlist"), QJsonObject{{QStringLiteral("kind"), p.playlist.kind},
                                                               {QStringLiteral("xtream_url"), p.playlist.xtreamUrl},
                                                               {QStringLiteral("xtream_username"), p.playlist.xtreamUsername},
                                                               {QStringLiteral("xtream_password"), p.playlist.xtreamPassword},
                                                               {QStringLiteral("m3u_url"), p.playlist.m3uUrl}}},
                      {QStringLiteral("favorites"), stampedJson(p.favorites)},
                      {QStringLiteral("history"), stampedJson(p.history)},
                      {QStringLiteral("preferences"), stampedJson(p.preferences)}};
        // The key is left out when no colour is set, which keeps "none" distinct from a stored 0.
        // It goes through double because JSON numbers are doubles; whole numbers up to 2^53 stay
        // exact.
        if (p.accentColor)
            o.insert(QStringLiteral("accent_color"), double(*p.accentColor));
        profiles.append(o);
    }
    return QJsonObject{{QStringLiteral("next_id"), m_nextId},
                       {QStringLiteral("accounts"), accounts},
                       {QStringLiteral("tokens"), tokens},
                       {QStringLiteral("profiles"), profiles}};
}

// Replaces the state in memory instead of merging into it: an empty object leaves no accounts,
// tokens or profiles and sets the next id to 1. Missing or wrongly typed fields fall back to
// defaults, so older or hand-written files still load.
void FakeTavoroBackend::restoreState(const QJsonObject &state)
{
    std::lock_guard lock(m_stateMutex);
    m_accounts.clear();
    m_tokens.clear();
    m_profiles.clear();
    // Never goes below 1: a saved 42 stays 42, while a missing value, 0 or -5 gives 1.
    m_nextId = std::max(1, state.value(QStringLiteral("next_id")).toInt(1));
    for (const QJsonValue &v : state.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject o = v.toObject();
        Account a;
        a.id = o.value(QStringLiteral("id")).toString();
        a.email = o.value(QStringLiteral("email")).toString();
        a.password = o.value(QStringLiteral("password")).toString();
        // An account without this key counts as verified, unlike the token flags below, which
        // default to false.
        a.emailVerified = o.value(QStringLiteral("email_verified")).toBool(true);
        a.verifyCode = o.value(QStringLiteral("verify_code")).toString();
        for (const QJsonValue &id : o.value(QStringLiteral("profile_order")).toArray())
            a.profileOrder.append(id.toString());
        // The id is the map key, so an entry without one is dropped, and a repeated id keeps the
        // last entry.
        if (!a.id.isEmpty())
            m_accounts.insert(a.id, a);
    }
    const QJsonObject tokens = state.value(QStringLiteral("tokens")).toObject();
    for (auto it = tokens.begin(); it != tokens.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        // The values are positional and must follow the member order of Token. The last two are
        // both bool, so swapping them would still compile.
        m_tokens.insert(it.key(), Token{o.value(QStringLiteral("account")).toString(), fromIso(o.value(QStringLiteral("expires_at"))),
                                        o.value(QStringLiteral("refresh")).toBool(), o.value(QStringLiteral("revoked")).toBool()});
    }
    const auto stampedMap = [](const QJsonObject &o) {
        std::map<QString, Stamped> out;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QJsonObject s = it.value().toObject();
            out[it.key()] = Stamped{s.value(QStringLiteral("record")).toObject(), fromIso(s.value(QStringLiteral("updated_at")))};
        }
        return out;
    };
    // Profiles must come after accounts, because the check at the end of this loop looks up the
    // owner in m_accounts.
    for (const QJsonValue &v : state.value(QStringLiteral("profiles")).toArray()) {
        const QJsonObject o = v.toObject();
        Profile p;
        p.id = o.value(QStringLiteral("id")).toString();
        p.accountId = o.value(QStringLiteral("account")).toString();
        p.name = o.value(QStringLiteral("name")).toString();
        p.avatar = o.value(QStringLiteral("avatar")).toString();
        // Tests the type first, so an absent key leaves the colour unset instead of making it 0.
        // Reading as double also carries values beyond int, such as 4281558681, for which toInt
        // would return its default.
        if (o.value(QStringLiteral("accent_color")).isDouble())
            p.accentColor = qint64(o.value(QStringLiteral("accent_color")).toDouble());
        const QJsonObject playlist = o.value(QStringLiteral("playlist")).toObject();
        // The fallback applies only when the key is missing or not a string; a saved empty kind
        // stays empty.
        p.playlist.kind = playlist.value(QStringLiteral("kind")).toString(QStringLiteral("xtream"));
        p.playlist.xtreamUrl = playlist.value(QStringLiteral("xtream_url")).toString();
        p.playlist.xtreamUsername = playlist.value(QStringLiteral("xtream_username")).toString();
        p.playlist.xtreamPassword = playlist.value(QStringLiteral("xtream_password")).toString();
        p.playlist.m3uUrl = playlist.value(QStringLiteral("m3u_url")).toString();
        p.favorites = stampedMap(o.value(QStringLiteral("favorites")).toObject());
        p.history = stampedMap(o.value(QStringLiteral("history")).toObject());
        p.preferences = stampedMap(o.value(QStringLiteral("preferences")).toObject());
        // Drops a profile that has no id or whose account was not restored, so no loaded profile
        // lacks an owner.
        if (!p.id.isEmpty() && m_accounts.contains(p.accountId))
            m_profiles.insert(p.id, p);
    }
}

// Loads the file if it can be opened, then makes it the target of later saves. A file that cannot
// be opened, as on a first run, is no error: the current state stays and the path is still
// adopted.
bool FakeTavoroBackend::keepStateIn(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        // Leaves before anything changes: content that is not a JSON object touches neither the
        // state nor m_statePath, so this call does not make that file a save target.
        if (!doc.isObject())
            return false;
        restoreState(doc.object());
    }
    // Locked only now because restoreState takes the same mutex itself.
    std::lock_guard lock(m_stateMutex);
    m_statePath = path;
    return true;
}

// Does nothing until keepStateIn has set a path, so a backend without one lives in memory only.
void FakeTavoroBackend::saveStateFile() const
{
    if (m_statePath.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an
    // interrupted write leaves the previous state intact.
    QSaveFile file(m_statePath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // saveState has released the mutex by the time it returns, so formatting and disk writes do
    // not hold up other users of the state.
    file.write(QJsonDocument(saveState()).toJson(QJsonDocument::Indented));
    file.commit();
}

} // namespace tavoro::fakes
