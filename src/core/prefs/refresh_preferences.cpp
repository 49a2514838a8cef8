/*
 * Turns typed choices into the words, JSON texts and flags kept in LocalStorage and back, and
 * decides when a playlist refresh is due. Most readers go through prefread, so a read that throws
 * looks like a missing value and ends in a default or in none; writers let exceptions pass to
 * their caller. The notifiers sit on top and write before they publish, so a write that throws
 * leaves the state alone. The frequency and folder setters publish what a fresh read returns,
 * while the start-up channel setter publishes the choice it was given.
 */
#include "refresh_preferences.h"

#include "download_folder_access.h"

#include "core/storage/preference_keys.h"
#include "preference_read.h"
#include "framework/utf8_data.h"

#include "core/models/whole_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace tavoro {

namespace {

// One table serves both directions, writing and reading. The words are stored data: after renaming
// one, values saved earlier match no row and read as weekly. A new frequency needs a row and a
// larger count, and a count larger than the rows would leave a null word for the loops to use.
constexpr std::array<std::pair<PlaylistRefreshFrequency, const char *>, 5> kRefreshPrefsFrequencyWords{{
    {PlaylistRefreshFrequency::manualOnly, "manual_only"},
    {PlaylistRefreshFrequency::everyOpen, "every_open"},
    {PlaylistRefreshFrequency::daily, "daily"},
    {PlaylistRefreshFrequency::weekly, "weekly"},
    {PlaylistRefreshFrequency::monthly, "monthly"},
}};

// These flags live among the device-wide preferences, so the profile id has to be part of the key.
// Sport "tennis" and profile "p1" give the prefix followed by "tennis:p1"; an empty sport gives
// the prefix followed by ":p1".
QString refreshPrefsSportsKey(const QString &profileId, const QString &sport)
{
    return prefkeys::sportsEntryVisible + sport + QLatin1Char(':') + profileId;
}

} // namespace

QString playlistRefreshFrequencyStorageWord(PlaylistRefreshFrequency frequency)
{
    for (const auto &[value, word] : kRefreshPrefsFrequencyWords)
        if (value == frequency)
            return QString::fromLatin1(word);
    // Reached only by a value without a table row; the word is the same default the reader falls
    // back to.
    return QStringLiteral("weekly");
}

bool shouldRefresh(PlaylistRefreshFrequency frequency, const std::optional<QDateTime> &last, const QDateTime &now)
{
    switch (frequency) {
    case PlaylistRefreshFrequency::manualOnly:
        return false;
    case PlaylistRefreshFrequency::everyOpen:
        return true;
    // The remaining frequencies depend on the last refresh. Monthly means 30 days, not a calendar
    // month: a refresh on 31 January at 10:00 is due again on 2 March at 10:00 in a year with a
    // 28-day February.
    default:
        break;
    }
    if (!last || !last->isValid())
        return true;
    // Without this check a timestamp written while the clock was ahead would hold back refreshes
    // until real time had caught up with it.
    if (*last > now)
        return true;
    const QDateTime lastLocal = last->toLocalTime();
    const QDateTime nowLocal = now.toLocalTime();
    // Daily compares dates, not hours: last at 23:50 and now at 00:10 is due after 20 minutes,
    // while 00:10 and 23:50 on the same day is not.
    if (frequency == PlaylistRefreshFrequency::daily)
        return lastLocal.date() < nowLocal.date();
    // whole days of the user's calendar: a week over a clock change is 167 or 169 hours
    return nowLocal >= lastLocal.addDays(frequency == PlaylistRefreshFrequency::weekly ? 7 : 30);
}

std::optional<StartupLiveChannel> StartupLiveChannel::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue mode = o.value(QStringLiteral("mode"));
    // Other members are ignored in this mode, and the result has no streamId, which is how the
    // rest of the type recognises it.
    if (mode == QJsonValue(QStringLiteral("last")))
        return lastWatched();
    if (mode != QJsonValue(QStringLiteral("channel")))
        return std::nullopt;
    const QJsonValue id = o.value(QStringLiteral("streamId"));
    const QJsonValue name = o.value(QStringLiteral("name"));
    // Only a whole JSON number is an integer stream id.
    const auto streamId = jsonExactWholeNumber(id);
    // The id and the name are both required, though the name may be an empty string.
    if (!streamId || !name.isString())
        return std::nullopt;
    StartupLiveChannel c;
    c.streamId = *streamId;
    c.name = name.toString();
    // The scope is optional: a missing, empty or non-text scope is left unset and does not reject
    // the channel.
    const QJsonValue scope = o.value(QStringLiteral("scope"));
    if (scope.isString() && !scope.toString().isEmpty())
        c.scope = scope.toString();
    return c;
}

QJsonObject StartupLiveChannel::toJson() const
{
    if (!streamId)
        return QJsonObject{{QStringLiteral("mode"), QStringLiteral("last")}};
    QJsonObject o{{QStringLiteral("mode"), QStringLiteral("channel")},
                  {QStringLiteral("streamId"), double(*streamId)},
                  {QStringLiteral("name"), name.value_or(QString())}};
    if (scope)
        o.insert(QStringLiteral("scope"), *scope);
    return o;
}

// Built by hand because QJsonObject orders its members by key and would not keep mode first. Id 42
// with the name News and no scope gives {"mode":"channel","streamId":42,"name":"News"}.
QString StartupLiveChannel::toJsonText() const
{
    if (!streamId)
        return QStringLiteral("{\"mode\":\"last\"}");
    // QJsonDocument holds only an array or an object, so the string is wrapped in a one-element
    // array to get Qt's escaping, and the outer brackets are cut off again: ["News"] becomes
    // "News" with its quotes.
    auto jsonString = [](const QString &s) {
        const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(a.mid(1, a.size() - 2));
    };
    // Both values go in through a single arg call, so a channel name that contains text like %1 is
    // kept as it is.
    QString text = QStringLiteral("{\"mode\":\"channel\",\"streamId\":%1,\"name\":%2")
                       .arg(QString::number(*streamId), jsonString(name.value_or(QString())));
    if (scope)
        text += QStringLiteral(",\"scope\":") + jsonString(*scope);
    return text + QLatin1Char('}');
}

// ---------------------------------------------------------------- storage operations

PlaylistRefreshFrequency getPlaylistRefreshFrequency(const LocalStorage &storage, const std::optional<QString> &profileId)
{
    // No profile given means the one the storage is scoped to; the setter resolves it the same
    // way, so both address the same entry.
    const auto id = profileId ? profileId : storage.scopedProfileId();
    const auto stored = prefread::namedProfile(storage, id, prefkeys::playlistRefreshFrequency);
    if (!stored)
        return PlaylistRefreshFrequency::weekly;
    const auto text = stored->toText();
    if (text)
        for (const auto &[value, word] : kRefreshPrefsFrequencyWords)
            if (*text == QLatin1String(word))
                return value;
    // A stored value that is not text, or a word the table does not know, counts as never chosen.
    return PlaylistRefreshFrequency::weekly;
}

void setPlaylistRefreshFrequency(LocalStorage &storage, PlaylistRefreshFrequency frequency, const std::optional<QString> &profileId)
{
    const auto id = profileId ? profileId : storage.scopedProfileId();
    storage.writeProfilePreferenceFor(id, prefkeys::playlistRefreshFrequency,
                                      BoxValue(playlistRefreshFrequencyStorageWord(frequency)));
}

std::optional<StartupLiveChannel> getStartupLiveChannel(const LocalStorage &storage, const std::optional<QString> &profileId)
{
    const auto text = prefread::textOf(prefread::namedProfile(storage, profileId, prefkeys::startupLiveChannel));
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // An array document is passed on as well and turned down by fromJson, which accepts only an
    // object.
    return StartupLiveChannel::fromJson(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
}

void setStartupLiveChannel(LocalStorage &storage, const std::optional<QString> &profileId,
                           const std::optional<StartupLiveChannel> &choice)
{
    // No choice removes the entry instead of storing an empty one, so the next read gives none.
    if (!choice) {
        storage.deleteProfilePreferenceFor(profileId, prefkeys::startupLiveChannel);
        return;
    }
    storage.writeProfilePreferenceFor(profileId, prefkeys::startupLiveChannel, BoxValue(choice->toJsonText()));
}

std::optional<QString> getOfflineDownloadDirectory(const LocalStorage &storage)
{
    const auto text = prefread::textOf(prefread::device(storage, prefkeys::offlineDownloadDir));
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    // Trimmed on reading too, so a path stored with blanks around it still comes back clean of
    // them.
    return text->trimmed();
}

void setOfflineDownloadDirectory(LocalStorage &storage, const std::optional<QString> &folder)
{
    if (!folder || folder->trimmed().isEmpty())
        storage.deletePreference(prefkeys::offlineDownloadDir);
    else
        storage.writePreference(prefkeys::offlineDownloadDir, BoxValue(folder->trimmed()));
}

std::optional<QString> getTvDownloadVolume(const LocalStorage &storage)
{
    const auto text = prefread::textOf(prefread::device(storage, prefkeys::tvDownloadVolume));
    // Only the empty text counts as unset; unlike the folder, the volume is not trimmed.
    return text && !text->isEmpty() ? text : std::nullopt;
}

void setTvDownloadVolume(LocalStorage &storage, const std::optional<QString> &volume)
{
    if (!volume)
        storage.deletePreference(prefkeys::tvDownloadVolume);
    else
        storage.writePreference(prefkeys::tvDownloadVolume, BoxValue(*volume));
}

std::optional<bool> getSportsEntryVisible(const LocalStorage &storage, const std::optional<QString> &profileId,
                                          const QString &sport)
{
    if (!profileId)
        return std::nullopt;
    // None means no choice was stored or it could not be read, which the caller can tell apart
    // from a stored false.
    return prefread::boolOf(prefread::device(storage, refreshPrefsSportsKey(*profileId, sport)));
}

void setSportsEntryVisible(LocalStorage &storage, const std::optional<QString> &profileId, bool visible, const QString &sport)
{
    if (!profileId)
        return;
    storage.writePreference(refreshPrefsSportsKey(*profileId, sport), BoxValue(visible));
}

std::optional<QString> getGenreAffinity(const LocalStorage &storage)
{
    return prefread::textOf(prefread::namedProfile(storage, storage.scopedProfileId(), prefkeys::genreAffinity));
}

void setGenreAffinity(LocalStorage &storage, const QString &json)
{
    storage.writeProfilePreference(prefkeys::genreAffinity, BoxValue(json));
}

// Takes the id explicitly, so it can clear a profile other than the one the storage is scoped to.
void clearGenreAffinityForProfile(LocalStorage &storage, const QString &profileId)
{
    storage.deleteProfilePreferenceFor(profileId, prefkeys::genreAffinity);
}

QString getSportsWatchesRaw(const LocalStorage &storage)
{
    // Read without prefread, so an exception from the storage reaches the caller; a missing or
    // non-text value gives the empty text.
    return prefread::textOf(storage.readProfilePreference(prefkeys::sportsWatches)).value_or(QString());
}

void setSportsWatchesRaw(LocalStorage &storage, const QString &json)
{
    storage.writeProfilePreference(prefkeys::sportsWatches, BoxValue(json));
}

void clearSportsInterestsForProfile(LocalStorage &storage, const QString &profileId)
{
    storage.deleteProfilePreferenceFor(profileId, prefkeys::sportsWatches);
}

// ---------------------------------------------------------------- cells

void PlaylistRefreshFrequencyNotifier::setFrequency(PlaylistRefreshFrequency frequency)
{
    const auto profile = ref().read(activeProfileIdProvider);
    setPlaylistRefreshFrequency(storage(), frequency, profile);
    // Reads back with the same profile that was written, so the state is what a later build() for
    // that profile would find.
    setState(getPlaylistRefreshFrequency(storage(), profile));
}

std::optional<StartupLiveChannel> StartupLiveChannelNotifier::build()
{
    const auto profile = watchActiveProfile();
    if (!profile || profile->isEmpty())
        return std::nullopt;
    return getStartupLiveChannel(storage(), profile);
}

void StartupLiveChannelNotifier::set(const std::optional<StartupLiveChannel> &choice)
{
    // With no profile there is nothing to store under, so the call ends without touching the
    // state, which build() leaves at none in that case.
    const auto profile = ref().read(activeProfileIdProvider);
    if (!profile || profile->isEmpty())
        return;
    storeThenSet([profile, choice](LocalStorage &s) { setStartupLiveChannel(s, profile, choice); }, choice);
}

// The state is set last, so whoever reacts to the new folder finds both the stored path and the
// access record already handled. A failed access record is only logged, and the folder is still
// published.
void OfflineDownloadDirectoryNotifier::setDirectory(const std::optional<QString> &folder)
{
    setOfflineDownloadDirectory(storage(), folder);
    // the access record takes the path as chosen; a blank one forgets it
    if (!DownloadFolderAccess(storage()).persist(folder))
        qWarning().noquote() << "[FolderAccess] persist failed: the folder could not be identified";
    // Publishes the normalised value: " /media " becomes "/media", and a blank text becomes none.
    setState(getOfflineDownloadDirectory(storage()));
}

// These two definitions belong to the extern template declarations in the header; without them,
// code that uses the provider would fail to link.
template class fw::detail::NotifierNode<OfflineDownloadDirectoryNotifier, void>;
template class fw::detail::SingleProvider<fw::detail::NotifierNode<OfflineDownloadDirectoryNotifier, void>>;

} // namespace tavoro
