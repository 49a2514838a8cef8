/*
 * Splits an IPTV episode title into a title, a season and an episode number. Codes come out first,
 * then a leading episode marker, then the show name at the front, so each step works on what the
 * one before left.
 */
#include "title_normalization.h"

#include "text_utils.h"
#include "vod_title_patterns.h"

namespace tavoro {

IptvEpisodeTitleParts parseIptvEpisodeTitleParts(QStringView episodeTitle, QStringView showName)
{
    const auto &p = vodtitle::VodTitlePatterns::get();
    QString text = textutil::trimmed(episodeTitle).toString();
    std::optional<int> season;
    std::optional<int> episode;
    for (const EsRegex *code : {&p.sxeCode, &p.nxCode}) {
        const auto m = code->match(text);
        if (!m)
            continue;
        // Read before text is replaced, because the views of the match point into it.
        season = m->view(1).toInt();
        episode = m->view(2).toInt();
        text = code->replaceAll(text, u" ");
        break;
    }
    if (const auto m = p.leadingEpisodeMarker.match(text))
        text = text.mid(m->end());
    QString title = textutil::trimmed(normalizeVodTitle(textutil::trimmed(text)).title).toString();

    const QString show = textutil::trimmed(normalizeVodTitle(showName).title).toString();
    if (!show.isEmpty() && title.toLower().startsWith(show.toLower())) {
        title = textutil::trimmed(QStringView(title).mid(show.size())).toString();
        if (const auto m = p.leadingSeparators.match(title))
            title = title.mid(m->end());
        title = textutil::trimmed(title).toString();
    }
    // When nothing is left, the whole title is tried again, normalized and then raw, so only a
    // blank input gives an empty title.
    if (title.isEmpty()) {
        title = textutil::trimmed(normalizeVodTitle(episodeTitle).title).toString();
        if (title.isEmpty())
            title = textutil::trimmed(episodeTitle).toString();
    }
    return {title, season, episode};
}

}  // namespace tavoro
