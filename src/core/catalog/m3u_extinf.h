#pragma once

// One "#EXTINF" line read into slices of the line: title, guide id, logo, group and type.

#include "m3u_text_units.h"

#include <optional>
#include <string_view>

namespace tavoro {

// What one "#EXTINF" line announced, as trimmed slices of the line; empty means absent.
template <typename Unit>
struct M3uEntrySlices {
    std::basic_string_view<Unit> name;
    std::basic_string_view<Unit> guideId;
    std::basic_string_view<Unit> logo;
    std::basic_string_view<Unit> group;
    std::basic_string_view<Unit> type;
};

// Every key="value" pair, as the pattern ([\w-]+)="([^"]*)" finds them left to right; a later
// key overwrites an earlier one. Only the keys an entry uses are kept.
template <typename Unit>
void m3uReadAttributes(std::basic_string_view<Unit> text, M3uEntrySlices<Unit> &entry, std::basic_string_view<Unit> &tvgName)
{
    // Jumps from one '="' to the next; the key is the run of word characters before it, never
    // reaching back into the previous value. Without a closing quote no later pair can match.
    constexpr auto npos = std::basic_string_view<Unit>::npos;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t eq = text.find(Unit('='), pos);
        if (eq == npos || eq + 1 >= text.size())
            return;
        std::size_t keyStart = eq;
        while (keyStart > pos && m3uIsWordOrDash(text[keyStart - 1]))
            --keyStart;
        if (text[eq + 1] != Unit('"') || keyStart == eq) {
            pos = eq + 1;
            continue;
        }
        const std::size_t close = text.find(Unit('"'), eq + 2);
        if (close == npos)
            return;
        const auto key = text.substr(keyStart, eq - keyStart);
        const auto value = m3uTrimmed(text.substr(eq + 2, close - eq - 2));
        if (m3uEqualsFolded(key, "tvg-id"))
            entry.guideId = value;
        else if (m3uEqualsFolded(key, "tvg-name"))
            tvgName = value;
        else if (m3uEqualsFolded(key, "tvg-logo"))
            entry.logo = value;
        else if (m3uEqualsFolded(key, "group-title"))
            entry.group = value;
        else if (m3uEqualsFolded(key, "type"))
            entry.type = value;
        pos = close + 1;
    }
}

// Whether the text starts, after blanks, with a key="value" attribute.
template <typename Unit>
bool m3uAttributeFollows(std::basic_string_view<Unit> text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == Unit(' ') || text[i] == Unit('\t')))
        ++i;
    const std::size_t keyStart = i;
    while (i < text.size() && m3uIsWordOrDash(text[i]))
        ++i;
    return i > keyStart && i + 1 < text.size() && text[i] == Unit('=') && text[i + 1] == Unit('"');
}

// A line too short to hold "#EXTINF:" announces nothing.
template <typename Unit>
std::optional<M3uEntrySlices<Unit>> m3uParseExtInf(std::basic_string_view<Unit> line)
{
    using U = M3uUnits<Unit>;
    constexpr std::size_t kDirective = 7;
    if (line.size() <= kDirective)
        return std::nullopt;
    // The directive and the one character after it (normally its colon).
    const auto rest = line.substr(kDirective + std::size_t(U::charLength(line.substr(kDirective))));
    // The title follows the first comma outside double quotes that ends the attributes, so a
    // title keeps its own commas. A comma followed by another attribute does not end them; when
    // no comma ends them, the last comma outside quotes splits the line.
    constexpr auto npos = std::basic_string_view<Unit>::npos;
    std::size_t split = npos;
    std::size_t lastComma = npos;
    bool quoted = false;
    for (std::size_t pos = 0;;) {
        const std::size_t quote = rest.find(Unit('"'), pos);
        if (!quoted) {
            const auto stretch = rest.substr(pos, (quote == npos ? rest.size() : quote) - pos);
            for (std::size_t comma = stretch.find(Unit(',')); comma != npos; comma = stretch.find(Unit(','), comma + 1)) {
                lastComma = pos + comma;
                if (!m3uAttributeFollows(rest.substr(lastComma + 1))) {
                    split = lastComma;
                    break;
                }
            }
            if (split != npos)
                break;
        }
        if (quote == npos)
            break;
        quoted = !quoted;
        pos = quote + 1;
    }
    if (split == npos)
        split = lastComma;
    const bool hasTitle = split != npos;
    const auto attrPart = hasTitle ? rest.substr(0, split) : rest;
    const auto title = hasTitle ? m3uTrimmed(rest.substr(split + 1)) : std::basic_string_view<Unit>();

    M3uEntrySlices<Unit> entry;
    std::basic_string_view<Unit> tvgName;
    m3uReadAttributes(attrPart, entry, tvgName);
    entry.name = title.empty() ? tvgName : title;
    return entry;
}

}  // namespace tavoro
