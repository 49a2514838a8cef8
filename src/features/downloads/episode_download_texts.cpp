/*
 * Derives episode names and numbers from provider titles by way of the title parser, and formats
 * sizes. The picker asks for the number first and passes it to the title, which needs it when no
 * name is found.
 */
#include "episode_download_texts.h"

#include "core/models/episode.h"
#include "core/models/title_normalization.h"
#include "l10n/language_controller.h"

namespace tavoro {

QString tvEpisodeName(const QString &title, const QString &seriesName)
{
    const IptvEpisodeTitleParts parts = parseIptvEpisodeTitleParts(title, seriesName);
    QString whole = normalizeVodTitle(title).title.trimmed();
    if (whole.isEmpty())
        whole = title.trimmed();
    // An episode code was found but the parsed title is still the whole text, so there is no
    // separate name to show.
    if (parts.episode && parts.title == whole)
        return {};
    return parts.title.trimmed();
}

std::optional<qint64> episodeRowNumber(const Episode &episode, const QString &seriesName)
{
    if (episode.episodeNum > 0)
        return episode.episodeNum;
    const auto parsed = parseIptvEpisodeTitleParts(episode.title, seriesName).episode;
    return parsed ? std::optional<qint64>(*parsed) : std::nullopt;
}

QString episodeRowTitle(const Episode &episode, const QString &seriesName, std::optional<qint64> number)
{
    const QString name = tvEpisodeName(episode.title, seriesName);
    if (!name.isEmpty())
        return name;
    if (!number)
        return episode.title;
    return LanguageController::instance()->catalogue().episodeLabel(*number);
}

QString formatStorageGigabytes(qint64 bytes, const QLocale &locale)
{
    // Works on a copy, so the caller's locale keeps its grouping: 1234500000000 bytes give
    // "1234.5" in English.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(double(bytes) / 1e9, 'f', 1);
}

} // namespace tavoro
