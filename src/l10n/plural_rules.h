// Plural categories of whole numbers for the nine interface languages, and the choice of a
// message form from a count (exact 0/1/2 first, then the category with its fallbacks).
#pragma once

#include <QStringView>

#include <array>

namespace tavoro {

enum class PluralCategory { Zero = 0, One, Two, Few, Many, Other };

// CLDR cardinal category of n (its absolute value) in a two-letter language; unknown languages
// follow English.
PluralCategory pluralCategory(QStringView language, qint64 n);

// Index (PluralCategory order) of the form to use; present[Other] must be true.
int selectPluralForm(QStringView language, qint64 n, const std::array<bool, 6> &present);

} // namespace tavoro
