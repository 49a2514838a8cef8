// Coercions for loosely typed stored values and values from the account backend: numbers that
// may come as text, booleans and lists that may come as JSON or as comma-separated text.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace tavoro {

// A whole number unchanged, another number truncated, else the text parsed as a decimal
// integer; 0 when nothing reads.
qint64 readIntValue(const QVariant &value);
// A number unchanged, else the trimmed text parsed as a decimal number; 0 when nothing reads.
double readDoubleValue(const QVariant &value);
// "true"/"false" in any case, or a JSON true; anything else is false.
bool readBoolValue(const QString &text);
// A JSON list or comma-separated text, normalised as a category id list.
QStringList readStringListValue(const QString &text);
// The texts of a JSON list's elements unchanged, or the trimmed non-empty comma-separated parts.
QSet<QString> readStringSetValue(const QString &text);
// Trimmed texts of the non-null elements, empty ones and repeats dropped, first kept.
QStringList normalizeCategoryIdList(const QVariantList &values);

} // namespace tavoro
