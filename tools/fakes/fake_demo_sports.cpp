// The demo panel's sports corner: the sample sports channels beside the demo's own, and an XMLTV
// guide in which the broadcasters' channels air the fake backend's football fixtures of the
// French and British listings (magazines in between), so that the sports guide confirms them.
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"

#include <QJsonObject>

#include <algorithm>
#include <map>
#include <vector>

namespace tavoro::fakes {

namespace {

// The offset is a fixed +0000, so the time has to be converted first: 20:00 at UTC+1 is written as
// 190000 +0000.
QByteArray xmltvStamp(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + " +0000";
}

// Also escapes double quotes, which the channel ids need because they are written inside
// attributes.
QByteArray xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The stop is exclusive: a slot ending at 22:00 and another starting at 22:00 do not clash. An
// empty desc marks a magazine, and the guide then leaves the element out.
struct GuideSlot {
    QDateTime start;
    QDateTime stop;
    QString title;
    QString desc;
};


// The id ties programmes to their channel in the XMLTV text, while streamId keys the archive and
// short guides. An empty market means every market. Slots lie in the order they were placed, not
// by time.
struct GuideChannel {
    qint64 streamId;
    QString id;
    QString name;
    QString market;
    std::vector<GuideSlot> slots;
};

// The matches each channel airs, French and British listings from two days back to two ahead.
std::vector<GuideChannel> sportsGuideChannels(const QJsonArray &streams, const QDateTime &now)
{
    using Channel = GuideChannel;
    // The order of the streams is kept and acts as priority, since a game goes to the first
    // channel that fits.
    std::vector<Channel> channels;
    for (const QJsonValue &v : streams) {
        const QJsonObject s = v.toObject();
        const QString name = s.value("name").toString();
        // a name without a market prefix ("beIN Sports 1") is a channel of every market
        channels.push_back({s.value("stream_id").toInteger(), s.value("epg_channel_id").toString(), name,
                            name.contains(u':') ? name.section(u':', 0, 0).trimmed().toLower() : QString(), {}});
    }
    // The window follows the UTC day, so calls on the same day with the same streams place the
    // games alike. The archive, short guide and full guide rely on that to agree.
    const QDate today = now.toUTC().date();
    const QDate first = today.addDays(-2);
    const QDate last = today.addDays(2);
    const auto busy = [](const Channel &c, const QDateTime &start, const QDateTime &stop) {
        for (const GuideSlot &s : c.slots)
            if (s.start < stop && start < s.stop)
                return true;
        return false;
    };
    // each listed game on the first free channel of the market (or of none) whose name holds a
    // broadcaster's brand
    const auto air = [&](const QJsonArray &listings, const QString &market, int hours, const QString &descPrefix) {
        for (const QJsonValue &v : listings) {
            const QJsonObject f = v.toObject();
            const QDateTime kickoff = QDateTime::fromString(f.value("kickoff").toString(), Qt::ISODate).toUTC();
            const QDateTime start = kickoff.addSecs(-15 * 60);
            // The hours count from kickoff, not from the start of the slot: a football match at
            // 20:00 with hours = 2 takes 19:45 to 22:00.
            const QDateTime stop = kickoff.addSecs(hours * 3600);
            const QString title = f.value("competition").toString() + QStringLiteral(" : ") + f.value("home").toString() +
                                  QStringLiteral(" - ") + f.value("away").toString();
            // Each broadcaster entry gets at most one channel, so a game with two broadcasters can
            // air on two. If no matching channel is free, that airing is dropped.
            for (const QJsonValue &b : f.value("broadcasters").toArray()) {
                const QString brand = b.toObject().value("brand").toString().toLower();
                for (Channel &c : channels) {
                    if ((!c.market.isEmpty() && c.market != market) || !c.name.toLower().contains(brand) || busy(c, start, stop))
                        continue;
                    c.slots.push_back({start, stop, title, descPrefix + f.value("competition").toString()});
                    break;
                }
            }
        }
    };
    // The listings say "gb" where channel names say "UK:", hence the pairs. Order decides clashes:
    // French games are placed before British ones, and within a country football before the
    // leagues, so a later game has to find another channel.
    for (const auto &[country, prefix] : {std::pair{QStringLiteral("fr"), QStringLiteral("fr")}, std::pair{QStringLiteral("gb"), QStringLiteral("uk")}}) {
        air(FakeTavoroBackend::footballListings(country, first, last), prefix, 2, QStringLiteral("En direct. Match de football, "));
        // the leagues' games on their broadcasters' channels, so their replays are in the archive
        for (const char *league : {"nba", "nfl", "nhl"})
            air(FakeTavoroBackend::leagueListings(QLatin1String(league), country, first, last), prefix, 3, QStringLiteral("Live. "));
    }
    return channels;
}

} // namespace

// Keeps only games that have ended. The test is the exact opposite of the one in
// sampleSportsShortGuide, so a game is in one or the other, never both.
QMap<qint64, QJsonArray> FakeXtreamPanel::sampleSportsArchive(const QJsonArray &streams, const QDateTime &now)
{
    QMap<qint64, QJsonArray> out;
    for (const GuideChannel &c : sportsGuideChannels(streams, now))
        for (const GuideSlot &s : c.slots)
            if (s.stop <= now)
                out[c.streamId].append(epgListing(s.title, s.start, s.stop, true, s.desc));
    return out;
}

QMap<qint64, QJsonArray> FakeXtreamPanel::sampleSportsShortGuide(const QJsonArray &streams, const QDateTime &now)
{
    QMap<qint64, QJsonArray> out;
    for (GuideChannel &c : sportsGuideChannels(streams, now)) {
        // Slots were placed competition by competition. Without the sort, the limit of four would
        // keep the first ones placed instead of the next ones to air.
        std::sort(c.slots.begin(), c.slots.end(), [](const GuideSlot &a, const GuideSlot &b) { return a.start < b.start; });
        // Testing the stop rather than the start keeps a match in progress in the list. A channel
        // with nothing on or ahead is absent from the result.
        for (const GuideSlot &s : c.slots)
            if (s.stop > now && out[c.streamId].size() < 4)
                out[c.streamId].append(epgListing(s.title, s.start, s.stop, false, s.desc));
        if (out.value(c.streamId).isEmpty())
            out.remove(c.streamId);
    }
    return out;
}

// Writes all channels first and then the programmes, the order XMLTV uses. Each channel's timeline
// is rebuilt by start time, with its free stretches filled.
QByteArray FakeXtreamPanel::sampleSportsGuide(const QJsonArray &streams, const QDateTime &now)
{
    std::vector<GuideChannel> channels = sportsGuideChannels(streams, now);
    const QDate today = now.toUTC().date();
    const QDate first = today.addDays(-2);
    const QDate last = today.addDays(2);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"fake panel\">\n";
    for (const GuideChannel &c : channels)
        xml += "<channel id=\"" + xmlEscaped(c.id) + "\"><display-name>" + xmlEscaped(c.name) + "</display-name></channel>\n";
    static const char *magazines[] = {"Sport Magazine", "Le Grand Journal du Sport", "Football Extra", "Tennis : Grand Chelem", "Rugby Club"};
    const QDateTime from(first, QTime(0, 0), Qt::UTC);
    const QDateTime to(last.addDays(1), QTime(0, 0), Qt::UTC);
    // Shared by all channels, so the rotation of magazines continues from one to the next instead
    // of restarting.
    int n = 0;
    for (GuideChannel &c : channels) {
        // Keyed by start time, which sorts the slots. Slots of one channel never overlap, so no
        // two share a key and emplace drops none.
        std::map<qint64, GuideSlot> ordered;
        for (const GuideSlot &s : c.slots)
            ordered.emplace(s.start.toSecsSinceEpoch(), s);
        // magazines of 90 minutes fill what the matches leave
        QDateTime at = from;
        for (const auto &[key, s] : ordered) {
            // A magazine goes in only if it fits whole. From 18:00 to a match at 19:45, one fills
            // 18:00 to 19:30 and the last quarter hour stays empty. Inserting during the loop
            // works because std::map keeps its iterators valid, and the new keys sort before the
            // current one, so they are not visited.
            while (at.addSecs(90 * 60) <= s.start) {
                ordered.emplace(at.toSecsSinceEpoch(), GuideSlot{at, at.addSecs(90 * 60), QLatin1String(magazines[n++ % 5]), {}});
                at = at.addSecs(90 * 60);
            }
            // The maximum keeps the cursor from moving back before the window when a slot ended
            // ahead of it.
            at = std::max(at, s.stop);
        }
        // Fills the rest after the last match, or the whole window for a channel without any. The
        // last magazine may end after midnight.
        while (at < to) {
            ordered.emplace(at.toSecsSinceEpoch(), GuideSlot{at, at.addSecs(90 * 60), QLatin1String(magazines[n++ % 5]), {}});
            at = at.addSecs(90 * 60);
        }
        for (const auto &[key, s] : ordered) {
            xml += "<programme start=\"" + xmltvStamp(s.start) + "\" stop=\"" + xmltvStamp(s.stop) + "\" channel=\"" + xmlEscaped(c.id) +
                   "\">\n  <title lang=\"fr\">" + xmlEscaped(s.title) + "</title>\n";
            if (!s.desc.isEmpty())
                xml += "  <desc lang=\"fr\">" + xmlEscaped(s.desc) + "</desc>\n";
            xml += "</programme>\n";
        }
    }
    xml += "</tv>\n";
    return xml;
}

} // namespace tavoro::fakes
