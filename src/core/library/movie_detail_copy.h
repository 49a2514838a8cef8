// What a film's detail page shows, gathered from the catalogue record, the provider's film
// information and the official TMDB record: the texts (each the first non-blank candidate in a
// fixed order), the poster and banner addresses, the metadata line, the leading cast, the colour
// class of a source tag, and the sizes of the card layout.
#pragma once

#include "core/models/display_labels.h"
#include "core/models/movie.h"
#include "core/models/movie_info.h"
#include "core/tmdb/enrichment_service.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

// Trimmed first candidate that is not blank.
std::optional<QString> firstNonBlank(const QList<std::optional<QString>> &candidates);
// Trimmed http(s) address, else none.
std::optional<QString> httpArtUrl(const std::optional<QString> &url);

struct DetailArtwork {
    std::optional<QString> posterUrl;
    std::optional<QString> bannerUrl;
    // a second banner tried when the first fails to load
    std::optional<QString> fallbackBannerUrl;
    // no usable backdrop: the banner is the poster
    bool bannerFromPoster{false};
    bool operator==(const DetailArtwork &) const = default;
};

std::optional<QString> detailBannerUrl(const std::optional<QString> &backdrop, const std::optional<QString> &poster);
std::optional<QString> detailFallbackBanner(const std::optional<QString> &backdrop, const std::optional<QString> &poster);

struct MovieDetailCopy {
    std::optional<QString> title; // the official title only
    std::optional<QString> year;
    std::optional<QString> releaseDate;
    std::optional<QString> duration;
    std::optional<QString> genre;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<double> rating;
    bool operator==(const MovieDetailCopy &) const = default;
};

// Art borrowed from another catalogue entry of the same film.
struct BorrowedArtwork {
    std::optional<QString> posterUrl;
    std::optional<QString> backdropUrl;
    bool operator==(const BorrowedArtwork &) const = default;
};

MovieDetailCopy movieDetailCopy(const Movie &movie, const MovieInfo *info, const EnrichedContent *official);
DetailArtwork movieDetailArtwork(const Movie &movie, const MovieInfo *info, const EnrichedContent *official,
                                 const BorrowedArtwork *borrowed);

// No digit, or only zeros.
bool isBlankDuration(const QString &duration);
// Release label (or the year), then the duration label; the page adds the genres and rating.
QStringList movieDetailMetadata(const DisplayContext &display, const MovieDetailCopy &copy);
// "8.0 / 10"; empty without a rating.
QString detailRatingText(std::optional<double> rating);
// The first three names of a comma-separated cast line, trimmed, blanks dropped.
QStringList leadingCastOfLine(const std::optional<QString> &castLine);
// The official title, else the clean catalogue title, else the provider's name.
QString movieDetailTitle(const Movie &movie, const MovieDetailCopy &copy);

// The fill class of a source tag ("4k", "fhd", "sd", "fr", "en", "multi", "other").
QString sourceTagClass(const QString &tag);

// The card layout's sizes (the dialog card and the bottom sheet of small windows).
struct DetailCardMetrics {
    double width{0};
    double height{0};
    double headerHeight{0};
    double posterTop{0};
    double posterWidth{0};
    double posterHeight{0};
    double titleSize{0};
    double horizontalPadding{0};
    double playButtonHeight{0};
    double posterGap{0};
    std::optional<double> contentMaxWidth; // none: unbounded
    bool inSheet{false};
    double bannerHeight{0};
    // a show's page: the height of its episode row
    double episodeRailHeight{0};
};
// maxWidth / maxHeight: what the page is given (none: unbounded). A show's page has a narrower
// poster and a lower banner than a film's, and an episode row.
enum class DetailCardKind { movie, series };
DetailCardMetrics detailCardMetrics(bool inSheet, QSizeF window, std::optional<double> maxWidth, std::optional<double> maxHeight,
                                    DetailCardKind kind = DetailCardKind::movie);
// The sheet's height in a window of that height below a top inset.
double detailSheetHeight(double windowHeight, double topInset);
// clamp that orders its bounds first (a window narrower than the smallest card would otherwise
// hand std::clamp a lower bound above its upper one).
double orderedClamp(double value, double a, double b);

} // namespace tavoro
