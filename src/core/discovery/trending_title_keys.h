// Title keys for meeting TMDB titles with catalogue names that write a sequel number another
// way ("Part Two", "Part 2", "Part II").
#pragma once

#include <QString>
#include <QStringList>

namespace tavoro {

// Comparison key with sequel numbers as digits ("dune part two" and "dune part ii" -> "dune part 2").
QString foldSequelNumbers(const QString &key);
QString trendingTitleKey(const QString &title);
// The key as given, with digits, and with Roman numerals: the forms a catalogue may write a
// sequel number in; outside titles are looked up under each.
QStringList sequelKeyForms(const QString &key);

} // namespace tavoro
