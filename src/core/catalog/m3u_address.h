#pragma once

// Stream and artwork addresses of a playlist: which schemes are accepted, over either kind of slice.

#include "m3u_text_units.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <string_view>

namespace tavoro {

template <typename Unit>
std::optional<qsizetype> m3uSchemeEnd(std::basic_string_view<Unit> url)
{
    if (url.empty() || !m3uIsAsciiLetter(url[0]))
        return std::nullopt;
    for (std::size_t i = 1; i < url.size(); ++i) {
        const Unit c = url[i];
        if (c == Unit(':'))
            return qsizetype(i);
        if (!(m3uIsAsciiLetter(c) || (c >= Unit('0') && c <= Unit('9')) || c == Unit('+') || c == Unit('-') || c == Unit('.')))
            return std::nullopt;
    }
    return std::nullopt;
}

template <typename Unit>
bool m3uIsNetworkScheme(std::basic_string_view<Unit> url)
{
    static constexpr std::string_view kSchemes[] = {"http", "https", "rtmp", "rtmps", "rtsp", "rtp", "udp", "mms", "srt"};
    const auto end = m3uSchemeEnd(url);
    if (!end || !m3uStartsWith(url.substr(std::size_t(*end)), "://"))
        return false;
    const auto scheme = url.substr(0, std::size_t(*end));
    return std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](std::string_view s) { return m3uEqualsFolded(scheme, s); });
}

template <typename Unit>
bool m3uIsAcceptedArtwork(std::basic_string_view<Unit> url)
{
    if (m3uSchemeEnd(url))
        return m3uIsNetworkScheme(url);
    // Relative references stay (a provider may resolve them); absolute local paths do not.
    return !(m3uStartsWith(url, "/") || m3uStartsWith(url, "\\") || m3uStartsWith(url, "~"));
}

// Numeric file name of an episode path: "/(\d+)\.[A-Za-z0-9]+$".
std::optional<QString> m3uNumericFileName(QStringView path);

}  // namespace tavoro
