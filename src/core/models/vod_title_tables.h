#pragma once

// Fixed word tables of provider-title cleaning: flags, subtitle and language words, suffix codes.

#include "es_regex.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace tavoro::vodtitle {

const QHash<QString, QString> &vodFlagLanguages();
QString vodSubtitleCode(const QString &word);
const QHash<QString, QString> &vodLanguageKeywordTags();
// The tag of a matched language word, or the word itself in capitals.
QString vodLanguageTagFor(const QString &matched);
bool isVodLanguageKeyword(const QString &lowerPiece);
bool isIndianLanguageWord(const QString &lowerPiece);
const QSet<QString> &vodSpacedSuffixCodes();
const QSet<QString> &vodGluedSuffixCodes();
// Each keyword pattern begins at a word boundary with one of these as a whole ASCII word
// ("full" of "full hd", "h" of "h.264", "server" of "server 2" or "server2").
const EsWordGate &vodQualityKeywordGate();
const EsWordGate &vodLanguageKeywordGate();

}  // namespace tavoro::vodtitle
