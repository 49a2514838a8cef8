/*
 * Picks, field by field, the texts and artwork a film's page shows from up to three records, any
 * of which may be missing except the catalogue one, and works out the sizes of the page. Texts are
 * gathered first into one value, which the metadata line and the title then read. Artwork runs
 * separately: candidates are cleaned and ranked, then the banner helpers turn the chosen poster
 * and backdrop into a main banner and a spare. The layout part is plain arithmetic on the window
 * and the given limits. Nothing here keeps state, so the functions can be called in any order that
 * supplies their inputs.
 */
#include "movie_detail_copy.h"

#include "core/models/title_normalization.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

std::optional<QString> firstNonBlank(const QList<std::optional<QString>> &candidates)
{
    for (const std::optional<QString> &c : candidates)
        if (c && !c->trimmed().isEmpty())
            return c->trimmed();
    return std::nullopt;
}

std::optional<QString> httpArtUrl(const std::optional<QString> &url)
{
    if (!url)
        return std::nullopt;
    const QString t = url->trimmed();
    if (t.isEmpty() || !(t.startsWith(u"http://") || t.startsWith(u"https://")))
        return std::nullopt;
    return t;
}

// A backdrop with an http(s) address wins as it stands. Otherwise the poster stands in, and a TMDB
// poster is first switched to its large backdrop size; if that rewrite yields nothing, the poster
// address is kept. The last check still drops a poster that is not http(s).
std::optional<QString> detailBannerUrl(const std::optional<QString> &backdrop, const std::optional<QString> &poster)
{
    if (auto b = httpArtUrl(backdrop))
        return b;
    if (!poster || poster->trimmed().isEmpty())
        return std::nullopt;
    QString p = poster->trimmed();
    if (isTmdbArtworkUrl(p))
        p = tmdbBackdropHeroUrl(p).value_or(p);
    return httpArtUrl(p);
}

// Builds the banner a second time as if there were no backdrop. When the first banner already came
// from the poster the two are equal and there is no spare, so a failed address is not tried twice.
std::optional<QString> detailFallbackBanner(const std::optional<QString> &backdrop, const std::optional<QString> &poster)
{
    const std::optional<QString> b = detailBannerUrl(backdrop, poster);
    const std::optional<QString> p = detailBannerUrl(std::nullopt, poster);
    if (p && p != b)
        return p;
    return std::nullopt;
}

MovieDetailCopy movieDetailCopy(const Movie &movie, const MovieInfo *info, const EnrichedContent *official)
{
    // Reads an optional field through a member pointer and gives none for a null record, so the
    // candidate lists below need no null checks.
    const auto of = [](const auto *record, auto member) -> std::optional<QString> {
        return record ? record->*member : std::nullopt;
    };
    MovieDetailCopy copy;
    copy.title = official ? firstNonBlank({official->title}) : std::nullopt;
    // The order differs by field: the catalogue leads for year and duration, the official record
    // for release date and plot, the provider's information for genre, cast and director.
    // Reordering a list changes which text is shown.
    copy.year = firstNonBlank({movie.year, of(info, &MovieInfo::year)});
    copy.releaseDate = firstNonBlank({of(official, &EnrichedContent::releaseDate), of(info, &MovieInfo::releaseDate), movie.releaseDate});
    copy.duration = firstNonBlank({movie.duration, of(info, &MovieInfo::duration)});
    copy.genre = firstNonBlank({of(info, &MovieInfo::genre), movie.genre});
    copy.plot = firstNonBlank({of(official, &EnrichedContent::synopsis), of(info, &MovieInfo::plot), movie.plot});
    copy.cast = firstNonBlank({of(info, &MovieInfo::cast), movie.cast});
    copy.director = firstNonBlank({of(info, &MovieInfo::director), movie.director});
    // Presence decides here, not value: an official rating of 0.0 still wins over a provider
    // rating of 7.5.
    if (official && official->rating)
        copy.rating = official->rating;
    else if (info && info->rating)
        copy.rating = info->rating;
    else
        copy.rating = movie.rating;
    return copy;
}

DetailArtwork movieDetailArtwork(const Movie &movie, const MovieInfo *info, const EnrichedContent *official,
                                 const BorrowedArtwork *borrowed)
{
    const std::optional<QString> officialPoster = official ? cleanArtworkUrl(official->posterUrl) : std::nullopt;
    const std::optional<QString> officialBackdrop = official ? cleanArtworkUrl(official->backdropUrl) : std::nullopt;
    const auto firstOf = [](std::initializer_list<std::optional<QString>> candidates) -> std::optional<QString> {
        for (const auto &c : candidates)
            if (c)
                return c;
        return std::nullopt;
    };
    // Poster and backdrop are ranked independently, so the two may come from different records.
    // Official art leads, then borrowed, then the provider's information, then the catalogue.
    const std::optional<QString> poster =
        firstOf({officialPoster, borrowed ? cleanArtworkUrl(borrowed->posterUrl) : std::nullopt,
                 info ? cleanArtworkUrl(info->image) : std::nullopt, cleanArtworkUrl(movie.streamIcon)});
    std::optional<QString> backdrop =
        firstOf({officialBackdrop, borrowed ? cleanArtworkUrl(borrowed->backdropUrl) : std::nullopt,
                 info ? cleanArtworkUrl(info->backdrop) : std::nullopt, cleanArtworkUrl(movie.backdrop)});
    // Must happen before the banner is built, since detailBannerUrl enlarges only posters and
    // passes a backdrop through unchanged.
    if (backdrop && isTmdbArtworkUrl(backdrop))
        backdrop = tmdbBackdropHeroUrl(backdrop).value_or(*backdrop);
    DetailArtwork art;
    art.posterUrl = poster;
    art.bannerUrl = detailBannerUrl(backdrop, poster);
    art.fallbackBannerUrl = detailFallbackBanner(backdrop, poster);
    // With no usable backdrop, a banner that exists can only have come from the poster.
    art.bannerFromPoster = !httpArtUrl(backdrop) && art.bannerUrl.has_value();
    return art;
}

bool isBlankDuration(const QString &duration)
{
    // Looking for one digit from 1 to 9 is enough: "00:00:00" counts as blank, "00:45:00" does
    // not.
    for (const QChar c : duration)
        if (c >= u'1' && c <= u'9')
            return false;
    return true;
}

QStringList movieDetailMetadata(const DisplayContext &display, const MovieDetailCopy &copy)
{
    QStringList parts;
    if (auto release = releaseDateLabel(display, {copy.releaseDate}, copy.year); release && !release->isEmpty())
        parts << *release;
    if (copy.duration && !isBlankDuration(*copy.duration)) {
        const std::optional<QString> label = durationHoursMinutesLabel(*copy.duration);
        // A duration that cannot be turned into hours and minutes is shown as the provider wrote
        // it.
        parts << label.value_or(*copy.duration);
    }
    return parts;
}

QString detailRatingText(std::optional<double> rating)
{
    // The finite check keeps "nan / 10" or "inf / 10" off the page.
    if (!rating || !std::isfinite(*rating))
        return {};
    return QString::number(*rating, 'f', 1) + QStringLiteral(" / 10");
}

QStringList leadingCastOfLine(const std::optional<QString> &castLine)
{
    QStringList out;
    if (!castLine)
        return out;
    for (const QString &part : castLine->split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        // Only kept names count towards the three, so "A, , B, C, D" gives A, B, C.
        out << name;
        if (out.size() == 3)
            break;
    }
    return out;
}

QString movieDetailTitle(const Movie &movie, const MovieDetailCopy &copy)
{
    if (copy.title && !copy.title->isEmpty())
        return *copy.title;
    const QString clean = normalizeVodTitle(movie.name).title.trimmed();
    // Cleaning can strip a name down to nothing; the raw name then keeps the title from being
    // empty.
    return clean.isEmpty() ? movie.name : clean;
}

QString sourceTagClass(const QString &tag)
{
    // The whole tag is compared, ignoring case: "fullhd" matches, while "4K HDR" falls to "other".
    const QString t = tag.toUpper();
    if (t == u"4K" || t == u"UHD" || t == u"2160P")
        return QStringLiteral("4k");
    if (t == u"1080P" || t == u"FULLHD")
        return QStringLiteral("fhd");
    if (t == u"720P" || t == u"480P")
        return QStringLiteral("sd");
    if (t == u"FR" || t == u"VF" || t == u"TRUEFRENCH" || t == u"FRENCH")
        return QStringLiteral("fr");
    if (t == u"EN" || t == u"ENGLISH")
        return QStringLiteral("en");
    if (t == u"MULTI" || t == u"VOSTFR")
        return QStringLiteral("multi");
    return QStringLiteral("other");
}

double orderedClamp(double value, double a, double b)
{
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

double detailSheetHeight(double windowHeight, double topInset)
{
    // Room left under the inset and an 18 unit gap. For a window of 800 and an inset of 24 that is
    // 758, and the sheet takes 736 (92 % of the window). For a window of 400 it is 358, which caps
    // the wanted 368.
    const double available = windowHeight - (topInset + 18);
    return orderedClamp(0.92 * windowHeight, 0.78 * available, available);
}

DetailCardMetrics detailCardMetrics(bool inSheet, QSizeF window, std::optional<double> maxWidth, std::optional<double> maxHeight,
                                    DetailCardKind kind)
{
    const bool show = kind == DetailCardKind::series;
    DetailCardMetrics m;
    m.inSheet = inSheet;
    const double W = window.width();
    const double H = window.height();
    // An unbounded page may pass an infinite limit, which would spoil every size derived from it,
    // so such a limit counts as absent.
    m.height = inSheet && maxHeight && std::isfinite(*maxHeight) ? *maxHeight : 0.88 * H;
    const double available = maxWidth && std::isfinite(*maxWidth) ? *maxWidth : W;
    m.horizontalPadding = inSheet ? (available >= 360 ? 20 : 16) : 32;
    // Example for a film in a sheet 400 wide: padding 20 leaves 400 - 40 - 16 = 344, so the poster
    // is 110.08 wide and about 160.7 high.
    const double posterRoom = available - 2 * m.horizontalPadding - 16;
    m.posterWidth = !inSheet ? 190 : show ? orderedClamp(posterRoom * 0.28, 88, 112) : orderedClamp(posterRoom * 0.32, 92, 128);
    m.posterHeight = inSheet ? 1.46 * m.posterWidth : 274;
    if (show)
        m.bannerHeight = inSheet ? orderedClamp(0.25 * m.height, 170, 240) : orderedClamp(0.42 * m.height, 280, 480);
    else
        m.bannerHeight = inSheet ? orderedClamp(0.38 * m.height, 224, 330) : orderedClamp(0.48 * m.height, 300, 520);
    const double overlap = !inSheet ? orderedClamp(0.4 * m.bannerHeight, 130, 220)
                           : show   ? orderedClamp(0.5 * m.bannerHeight, 84, 118)
                                    : orderedClamp(0.34 * m.bannerHeight, 82, 116);
    // Outside the sheet the poster hangs below the banner and the header reaches down to its lower
    // edge. In a window 900 high a film's card is 792, the banner 380.16 and the overlap about
    // 152.1, so the header is about 380.2 - 152.1 + 274 = 502.1.
    m.headerHeight = inSheet ? m.bannerHeight : orderedClamp(m.bannerHeight - overlap + m.posterHeight, m.bannerHeight, m.height);
    m.posterTop = m.bannerHeight - overlap;
    m.width = inSheet ? available : orderedClamp(0.85 * W, 320, available);
    m.titleSize = inSheet ? 22 : 30;
    m.playButtonHeight = inSheet ? 42 : 48;
    m.posterGap = inSheet ? 16 : 32;
    if (!inSheet)
        m.contentMaxWidth = orderedClamp(0.76 * m.width, 280, 1000);
    if (show)
        m.episodeRailHeight = 188;
    return m;
}

} // namespace tavoro
