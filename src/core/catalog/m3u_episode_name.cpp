/*
 * Splits an entry name at its season and episode mark: "Show S01E02 - Pilot" gives series "Show",
 * season 1, episode 2 and title "Pilot". hasEpisodePattern() tests the same two patterns that
 * parseEpisodeName() reads, so a name classified by its mark can also be split by it.
 */
#include "m3u_parser.h"

#include "core/models/es_regex.h"
#include "core/models/text_utils.h"

#include <algorithm>

namespace tavoro {

namespace {

const EsRegex &m3uSxxExxRegExp()
{
    static const EsRegex re(u"[sS](\\d{1,2})[ ._-]*[eE](\\d{1,3})");
    return re;
}

// The guards on both sides keep a picture size such as "1920x1080" from reading as season 20.
const EsRegex &m3uNumXNumRegExp()
{
    static const EsRegex re(u"(?<![\\dxX])(\\d{1,2})[xX](\\d{1,3})(?![\\dxX])");
    return re;
}

std::optional<QString> m3uNullIfEmpty(QStringView text)
{
    const QStringView t = textutil::trimmed(text);
    if (t.isEmpty())
        return std::nullopt;
    return t.toString();
}

bool m3uIsSeriesJunk(QChar c)
{
    return isEsWhiteSpace(c.unicode()) || c == u'.' || c == u'_' || c == u'-';
}

QString m3uCleanSeriesName(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && m3uIsSeriesJunk(text[b]))
        ++b;
    while (e > b && m3uIsSeriesJunk(text[e - 1]))
        --e;
    return textutil::trimmedString(text.sliced(b, e - b));
}

}  // namespace

namespace m3u {

bool hasEpisodePattern(QStringView name)
{
    return m3uSxxExxRegExp().matches(name) || m3uNumXNumRegExp().matches(name);
}

ParsedEpisode parseEpisodeName(QStringView name)
{
    auto match = m3uSxxExxRegExp().match(name);
    if (!match)
        match = m3uNumXNumRegExp().match(name);
    ParsedEpisode out;
    // Without a mark the whole name is the series name, and season and episode stay empty for the
    // caller to fill.
    if (!match) {
        out.seriesName = m3uCleanSeriesName(name);
        return out;
    }
    out.season = match->view(1).toLongLong();
    out.episode = match->view(2).toLongLong();
    out.seriesName = m3uCleanSeriesName(name.first(match->start()));
    // A name that begins with the mark has nothing before it; the full name stands in, or all such
    // entries would share one empty series name.
    if (out.seriesName.isEmpty())
        out.seriesName = m3uCleanSeriesName(name);
    out.episodeTitle = m3uNullIfEmpty(m3uCleanSeriesName(name.sliced(match->end())));
    return out;
}

// Reads back the number from a title made of the fixed prefix and digits. The digits are checked
// first because toLongLong() would also accept a sign or blanks.
std::optional<qint64> fallbackEpisodeNumber(QStringView episodeTitle)
{
    const QStringView prefix(kM3uEpisodeTitlePrefix);
    if (!episodeTitle.startsWith(prefix))
        return std::nullopt;
    const QStringView digits = episodeTitle.sliced(prefix.size());
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return digits.toLongLong();
}

}  // namespace m3u

}  // namespace tavoro
