// The genre rails' index of one kind's catalogue, read from its canonical file (the scoring file
// when it exists, hidden categories left out) and kept for the next run while the file, the
// hidden categories, the category names and the language stay the same. A run of the rails
// after a watch then skips reading the catalogue; a rewritten file builds a new index.
#pragma once

#include "core/discovery/home_genre_catalog_index.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace tavoro {

// Safe to call from any worker; an empty canonical path gives an empty index.
std::shared_ptr<const HomeGenreCatalogIndex> homeGenreCatalogIndexFromDisk(DiscoveryContentKind kind, const QString &canonicalPath,
                                                                           const QString &scoringPath,
                                                                           const QSet<QString> &hiddenCategoryIds,
                                                                           const QHash<QString, QString> &categoryNames,
                                                                           const QString &language);
// How many indexes were built from disk in this run (for tests).
int homeGenreCatalogIndexBuilds();
void _forgetHomeGenreCatalogIndexes();

} // namespace tavoro
