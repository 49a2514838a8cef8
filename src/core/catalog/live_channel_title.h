#pragma once

// How provider channel names are read: the bare channel title, the language/country scope that
// prefixes and brackets announce, and the country a channel belongs to.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavoro {

// Trimmed, upper-cased, with white space, "-" and "_" removed: the one form of a tag token.
QString cleanTag(QStringView text);
// The same; shares the text when it is clean already.
QString cleanTag(const QString &text);

// The channel's own name without prefixes, quality/codec words, backup markers and noise brackets.
QString normalizeLiveChannelTitle(QStringView name);

// Scope codes ("fr", "gb", …) announced by leading prefixes and bracket contents, in order.
QStringList liveChannelScopeTags(QStringView name);

// Country codes from flags, brackets, an opening marker, country names and a trailing code.
QStringList liveChannelCountryTags(QStringView name);
// liveChannelCountryTags(name).value(0), without reading the tags after the first.
QString liveChannelFirstCountryTag(QStringView name);
// Known countries the titles place their channels in, most channels first (ties by first seen).
QStringList rankLiveChannelCountries(const QStringList &titles);

// The opening marker code when it is a known country.
std::optional<QString> liveChannelOpeningCountry(QStringView name);
bool isKnownLiveCountryCode(QStringView code);

// Language code of a cleaned tag ("VOSTFR" → "fr"); empty when the tag is not a language token.
QString liveLanguageTokenCode(QStringView cleanedTag);

namespace livetitle {

bool isLiveNoiseText(QStringView text);
std::optional<QString> normalizeScopeToken(QStringView text);
inline bool isLiveScopeToken(QStringView text) { return normalizeScopeToken(text).has_value(); }
// Any two- or three-letter opening marker, known country or not, lower case.
std::optional<QString> openingCountryMarker(QStringView name);
// Two-letter codes of the flag emoji in the text, in order ("uk" reads as "gb").
QStringList flagCountryCodes(QStringView text);

}  // namespace livetitle

}  // namespace tavoro
