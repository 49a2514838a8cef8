#pragma once

// Where TMDB images are served from; a setting of the metadata client.

#include <QString>

namespace tavoro {

// Base address without trailing slash, e.g. https://image.tmdb.org
QString tmdbImageBaseUrl();
// Host name matched in artwork addresses, e.g. image.tmdb.org
QString tmdbImageHostName();
void setTmdbImageBaseUrl(const QString &baseUrl);

}  // namespace tavoro
