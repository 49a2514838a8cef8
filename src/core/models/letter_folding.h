#pragma once

// Letter folding for title keys: superscript and modifier letters, Cyrillic look-alikes
// inside Latin words, Latin-1 accents. Each returns its input untouched when nothing folds.

#include <QString>
#include <QStringView>

namespace tavoro {

QString foldSuperscriptLetters(const QString &text);
QString foldLookalikeLetters(const QString &text);
QString foldLatinAccents(const QString &text);
// Callers pass lower-cased text; blanks are dropped and accented letters lose their accent.
QString foldedTitleKey(QStringView text);

}  // namespace tavoro
