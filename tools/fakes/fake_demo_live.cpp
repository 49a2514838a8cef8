// The demo panel's live TV: channels a user would recognise the kind of, grouped as panels
// group them, each with a logo and a guide that always has something on now.
#include "fake_xtream_panel.h"

#include <QRegularExpression>

namespace tavoro::fakes {

namespace {

// Channels and programmes are two independent lists: a programme belongs to the whole category,
// not to one channel, and the guide methods pick one by arithmetic on the stream id and the time.
// Their lengths need not match.
struct DemoCategory {
    const char *id;
    const char *name;
    QStringList channels;
    QStringList programmes;
};

// Built once, on the first call, then handed out by reference. Positions in the table matter:
// demoStreamId turns them into stream ids and they decide which channels have an archive, so a row
// or channel inserted in the middle renumbers those after it. Append at the end to keep the ids
// stable.
const QList<DemoCategory> &demoCategories()
{
    static const QList<DemoCategory> categories{
        {"1", "FR | Généralistes",
         {"FR: France 2 HD", "FR: TF1 HD", "FR: France 3", "FR: M6 HD", "FR: Arte", "FR: France 5", "FR: TMC", "FR: W9"},
         {"Journal de 20h", "Météo", "Des chiffres et des lettres", "Le grand débat", "Télématin", "Cinéma : Les Choristes",
          "Questions pour un champion", "C dans l'air"}},
        {"2", "UK | News",
         {"UK: BBC News", "UK: Sky News", "UK: CNN International", "UK: Al Jazeera English", "UK: Bloomberg TV", "UK: Euronews"},
         {"BBC News at Six", "World Business Report", "Newsnight", "Sportsday", "The Briefing", "Click", "HARDtalk"}},
        {"3", "Sport",
         {"Eurosport 1 HD", "Eurosport 2 HD", "beIN Sports 1", "beIN Sports 2", "Canal+ Sport", "RMC Sport 1", "L'Équipe"},
         {"Tennis : Roland-Garros", "Football : Ligue 1", "Cyclisme : Tour de France", "L'Équipe du soir", "Basket : NBA",
          "Rugby : Top 14", "Formule 1 : Grand Prix"}},
        {"4", "Documentaires",
         {"National Geographic", "Discovery Channel", "Planète+", "Histoire TV", "Ushuaïa TV", "Science & Vie TV"},
         {"Les routes de l'impossible", "Planète Terre", "Enquêtes criminelles", "Secrets d'histoire", "Le monde en face",
          "Aux origines de l'univers"}},
        {"5", "Kids",
         {"Gulli", "Disney Channel", "Cartoon Network", "Boomerang", "Nickelodeon", "Piwi+"},
         {"Les Aventures de Tintin", "Bluey", "Pokémon", "Oggy et les cafards", "Miraculous", "Peppa Pig"}},
        {"6", "Music",
         {"MTV Hits", "Trace Urban", "Mezzo", "MCM", "M6 Music", "NRJ Hits"},
         {"Top 50", "Concert : Daft Punk", "Hits du moment", "Jazz à Vienne", "Clubbing", "Les années 90"}},
    };
    return categories;
}

// Must equal the id of the Sport row in demoCategories(): useDemoLiveCatalogue compares it as text
// with each stream's category_id.
constexpr const char *kDemoSportCategory = "3";

// Stream ids: 101 and 102 as in the sample catalogue, then 103 onwards.
qint64 demoStreamId(int category, int index)
{
    if (category == 0 && index == 0)
        return 101;
    if (category == 1 && index == 0)
        return 102;
    // The other ids come from the zero-based positions: category 2, index 2 ("beIN Sports 1")
    // gives 1000 + 200 + 2 = 1202. They stay distinct as long as a category holds no more than 100
    // channels.
    return 1000 + category * 100 + index;
}

// Gives up to three initials for a logo: the market prefix goes first, then the words HD, SD and
// TV, so "FR: France 2 HD" becomes "F2". If nothing is left, "TV" stands in, so a logo is never
// blank.
QString initialsOf(const QString &name)
{
    QString plain = name.section(QLatin1Char(':'), -1).trimmed();
    plain.remove(QRegularExpression(QStringLiteral("\\b(HD|SD|TV)\\b")));
    QString out;
    for (const QString &word : plain.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        out.append(word.at(0).toUpper());
        if (out.size() == 3)
            break;
    }
    return out.isEmpty() ? QStringLiteral("TV") : out;
}

// The colour follows from the id alone, so a channel keeps it between requests: 101 % 8 = 5 picks
// the sixth one. The id must not be negative, since it indexes the table.
QByteArray logoSvg(qint64 id, const QString &name)
{
    static const char *const colours[] = {"#d6443c", "#2f6fd6", "#1f9d6b", "#e39a22", "#8a4fd0", "#d0407f", "#1c8fa8", "#5b6b7c"};
    const char *colour = colours[id % 8];
    // Initials can hold markup characters: "Science & Vie TV" gives "S&V", and a bare ampersand
    // would make the SVG malformed XML.
    const QString text = initialsOf(name).toHtmlEscaped();
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="160" viewBox="0 0 240 160">)"
                          R"(<rect x="8" y="8" width="224" height="144" rx="28" fill="%1"/>)"
                          R"(<text x="120" y="100" font-family="Inter, sans-serif" font-size="58" font-weight="700" )"
                          R"(fill="white" text-anchor="middle">%2</text></svg>)")
        .arg(QLatin1String(colour), text)
        .toUtf8();
}

} // namespace

// Walks the same table with the same positions as useDemoLiveCatalogue, so ids and names agree
// with the streams served. The sports corner and the adult channels are not in this list.
QList<FakeDemoChannel> fakeDemoLiveChannels()
{
    QList<FakeDemoChannel> out;
    for (int c = 0; c < demoCategories().size(); ++c) {
        const DemoCategory &category = demoCategories().at(c);
        for (int i = 0; i < category.channels.size(); ++i)
            out.append({demoStreamId(c, i), category.channels.at(i), QString::fromUtf8(category.name)});
    }
    return out;
}

// Builds the live lists from empty, stores them, then derives the guides from the same arrays and
// registers the logo route. Anything that extends the live lists, such as addDemoAdultCategory,
// has to run afterwards.
void FakeXtreamPanel::useDemoLiveCatalogue()
{
    QJsonArray categories;
    QJsonArray streams;
    QMap<qint64, QString> names;
    // One counter runs through both loops, so the sports corner's channels carry on the numbering
    // of the demo's own.
    int num = 1;
    for (int c = 0; c < demoCategories().size(); ++c) {
        const DemoCategory &category = demoCategories().at(c);
        categories.append(QJsonObject{{"category_id", category.id}, {"category_name", category.name}, {"parent_id", 0}});
        for (int i = 0; i < category.channels.size(); ++i) {
            const qint64 id = demoStreamId(c, i);
            const QString name = category.channels.at(i);
            names.insert(id, name);
            // The first, fourth and seventh channel of a category have an archive.
            // demoArchiveGuide repeats this test, and the two must change together, or a channel
            // would announce an archive and return an empty guide for it.
            const bool archive = i % 3 == 0;
            streams.append(QJsonObject{{"num", num++},
                                       {"name", name},
                                       {"stream_type", "live"},
                                       {"stream_id", id},
                                       {"stream_icon", baseUrl() + QStringLiteral("/logos/%1.svg").arg(id)},
                                       {"epg_channel_id", QStringLiteral("demo%1.tv").arg(id)},
                                       {"added", QString::number(1688000000 + id * 97)},
                                       {"is_adult", "0"},
                                       {"category_id", category.id},
                                       {"custom_sid", ""},
                                       {"tv_archive", archive ? 1 : 0},
                                       {"direct_source", ""},
                                       {"tv_archive_duration", archive ? "7" : "0"}});
        }
    }
    // the sports corner: its channels air the fake backend's fixtures in the full guide
    for (const QJsonValue &c : sampleSportsLiveCategories())
        categories.append(c);
    const QJsonArray sports = sampleSportsLiveStreams();
    for (const QJsonValue &s : sports) {
        // toObject gives a separate object, so the new number and logo go into the streams list
        // while the array in sports stays as it was for the guide calls below.
        QJsonObject channel = s.toObject();
        channel.insert("num", num++);
        channel.insert("stream_icon", baseUrl() + QStringLiteral("/logos/%1.svg").arg(channel.value("stream_id").toInteger()));
        names.insert(channel.value("stream_id").toInteger(), channel.value("name").toString());
        streams.append(channel);
    }
    setCategories(QStringLiteral("live"), categories);
    setStreams(QStringLiteral("live"), streams);
    // the demo's own sports channels carry their broadcasters' games too, in every market (their
    // names have no market prefix): a panel's guide covers all its channels, not only some
    QJsonArray guided = sports;
    // The demo's channels go after the sports corner's, and the order counts: a game goes to the
    // first free channel that matches. The corner's channels therefore get the same games here as
    // in the archive and short guides, which are worked out from sports alone.
    for (const QJsonValue &s : std::as_const(streams))
        if (s.toObject().value("category_id").toString() == QLatin1String(kDemoSportCategory))
            guided.append(s);
    setXmltv(sampleSportsGuide(guided, QDateTime::currentDateTimeUtc()));
    const QMap<qint64, QJsonArray> archives = sampleSportsArchive(sports, QDateTime::currentDateTimeUtc());
    // The map has an entry only for channels with at least one finished game, so the others get no
    // archive set here.
    for (auto it = archives.begin(); it != archives.end(); ++it)
        setArchiveEpg(it.key(), it.value());
    // the channels airing a match say so in their short guide too (the feed picker reads it)
    const QMap<qint64, QJsonArray> shortGuides = sampleSportsShortGuide(sports, QDateTime::currentDateTimeUtc());
    for (auto it = shortGuides.begin(); it != shortGuides.end(); ++it)
        setShortEpg(it.key(), it.value());
    {
        // The inner block holds the mutex just for this write and releases it before the route is
        // registered.
        std::lock_guard lock(m_panelMutex);
        m_demoGuide = true;
    }
    // The handler is stored and runs after this method has returned, so it captures the names by
    // value.
    routeRegex("GET", QRegularExpression(QStringLiteral("^/logos/(\\d+)\\.svg$")), [names](const FakeRequest &request) {
        // Takes the last path segment and cuts it at the dot: "/logos/1202.svg" gives "1202.svg",
        // then 1202.
        const qint64 id = request.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toLongLong();
        if (!names.contains(id))
            return FakeReply::error(404, QByteArrayLiteral("Not Found"));
        return FakeReply::bytes(logoSvg(id, names.value(id)), "image/svg+xml");
    });
}

// Reads the current live lists, appends one category and its two channels, and stores the result.
// A second call would append them again under the same ids.
void FakeXtreamPanel::addDemoAdultCategory()
{
    QJsonArray categories;
    QJsonArray streams;
    {
        // The lock covers only the copying; the lists are then extended as local copies.
        std::lock_guard lock(m_panelMutex);
        categories = m_categories.value(QStringLiteral("live"));
        streams = m_streams.value(QStringLiteral("live"));
    }
    // named the way panels name such packages; the channels themselves are plain placeholders
    categories.append(QJsonObject{{"category_id", "90"}, {"category_name", "XXX | Adults 18+"}, {"parent_id", 0}});
    const QStringList names{QStringLiteral("XXX: Night Lounge"), QStringLiteral("XXX: After Dark")};
    // The size is read before the append, so numbering carries on from the list: after 50 streams
    // the two channels get 51 and 52.
    for (int i = 0; i < names.size(); ++i)
        streams.append(QJsonObject{{"num", streams.size() + 1},
                                   {"name", names.at(i)},
                                   {"stream_type", "live"},
                                   {"stream_id", 9000 + i},
                                   {"stream_icon", ""},
                                   {"epg_channel_id", ""},
                                   {"added", "1688000000"},
                                   {"is_adult", "1"},
                                   {"category_id", "90"},
                                   {"custom_sid", ""},
                                   {"tv_archive", 0},
                                   {"direct_source", ""},
                                   {"tv_archive_duration", "0"}});
    setCategories(QStringLiteral("live"), categories);
    setStreams(QStringLiteral("live"), streams);
}

// Nothing is stored: the guide is worked out from the clock at each call, so the first listing is
// the one on air however long the panel has been running.
QJsonArray FakeXtreamPanel::demoShortGuide(qint64 streamId) const
{
    // An id that is not in the table keeps this one-item list, so it still gets a guide and the
    // modulo below never divides by zero.
    QStringList programmes{QStringLiteral("Programme")};
    for (int c = 0; c < demoCategories().size(); ++c)
        for (int i = 0; i < demoCategories().at(c).channels.size(); ++i)
            if (demoStreamId(c, i) == streamId)
                programmes = demoCategories().at(c).programmes;
    // programmes of 30 or 60 minutes on half-hour steps, shifted per channel
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 slot = 1800;
    // Rounds down to the half hour, and odd ids start one step earlier. At 12:10 UTC an even id
    // starts at 12:00 and an odd one at 11:30.
    qint64 start = now - now % slot - (streamId % 2) * slot;
    QJsonArray out;
    for (int n = 0; n < 4; ++n) {
        const qint64 length = ((streamId + n) % 3 == 0) ? 2 * slot : slot;
        // An odd id whose first programme lasts 30 minutes has already finished it. It is dropped
        // but still uses up one of the four rounds, so that channel returns three listings instead
        // of four.
        if (start + length <= now) {
            start += length;
            continue;
        }
        // The title hangs on the start time, not on n, so a given start has the same title at each
        // call and in demoArchiveGuide. For id 1202 and half-hour number 944445, the sum 945647 %
        // 7 = 3 picks "L'Équipe du soir".
        const QString title = programmes.at(int((streamId + start / slot) % programmes.size()));
        out.append(epgListing(title, QDateTime::fromSecsSinceEpoch(start, Qt::UTC), QDateTime::fromSecsSinceEpoch(start + length, Qt::UTC),
                              streamId % 3 == 0, QStringLiteral("%1 — en direct.").arg(title)));
        start += length;
    }
    return out;
}

QJsonArray FakeXtreamPanel::demoArchiveGuide(qint64 streamId) const
{
    QStringList programmes;
    for (int c = 0; c < demoCategories().size(); ++c)
        for (int i = 0; i < demoCategories().at(c).channels.size(); ++i)
            if (demoStreamId(c, i) == streamId && i % 3 == 0)
                programmes = demoCategories().at(c).programmes;
    // Covers unknown ids and channels without an archive, and keeps the modulo below from dividing
    // by zero.
    if (programmes.isEmpty())
        return {};
    // seven days back to a few hours ahead, on the same half-hour steps as the short guide
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 slot = 1800;
    // Seven days are a whole number of half hours, so the steps stay aligned. The span matches the
    // tv_archive_duration of "7" in the catalogue.
    qint64 start = now - now % slot - (streamId % 2) * slot - 7 * 86400;
    QJsonArray out;
    // The start time ends the loop; n only drives the pattern of lengths. The last programme may
    // run past the three-hour mark.
    for (int n = 0; start < now + 3 * 3600; ++n) {
        const qint64 length = ((streamId + n) % 3 == 0) ? 2 * slot : slot;
        const QString title = programmes.at(int((streamId + start / slot) % programmes.size()));
        out.append(epgListing(title, QDateTime::fromSecsSinceEpoch(start, Qt::UTC), QDateTime::fromSecsSinceEpoch(start + length, Qt::UTC),
                              start + length <= now, QStringLiteral("%1 — en replay.").arg(title)));
        start += length;
    }
    return out;
}

} // namespace tavoro::fakes
