// The accent-folding key of tennis players and UFC fighters: "Ćorić" and "Coric" give one word,
// where the comparison key alone would split a name at a letter it does not keep.
#pragma once

#include <QString>

namespace tavoro {

// Lower-cased, the accented letters of the table folded, then the comparison key.
QString sportsFoldedKey(const QString &text);
// " " + sportsFoldedKey(text) + " "
QString ufcSearchableText(const QString &text);
// A fighter's side word: the last word of the short name's key, else of the name's; empty when
// the key is.
QString ufcFighterKey(const QString &name, const QString &shortName);

} // namespace tavoro
