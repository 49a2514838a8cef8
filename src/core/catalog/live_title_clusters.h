#pragma once

// Which channel title keys under one guide id name the same channel ("sport"/"sports",
// "m 6"/"m6"); clusters are keyed by their smallest member.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavoro::livegrouping {

bool liveTitleWordsCompatible(QStringView a, QStringView b);
bool liveTitlesCompatible(QStringView a, QStringView b);

// Every distinct key mapped to the smallest key of its cluster (compatibility made transitive).
// Finds candidate pairs through word indexes, so a guide id shared by thousands of unrelated
// titles costs about n log n, not n².
QHash<QString, QString> clusterCompatibleLiveTitles(const QStringList &titleKeys);

// The same result by comparing every pair; the reference for small sets and tests.
QHash<QString, QString> clusterCompatibleLiveTitlesPairwise(const QStringList &titleKeys);

}  // namespace tavoro::livegrouping
