/*
 * Converts discovery rows to and from one JSON object, builds the text stamps stored beside them,
 * and numbers the computations that write them. Stamps are plain strings meant for comparison, so
 * equal input must give equal text, whatever order a hash or set happens to have. Reading a file
 * and turning its object into rows are separate steps, which lets a caller look at the stamps
 * before it builds any records.
 */
#include "discovery_result_file.h"

#include "core/models/movie.h"
#include "core/models/series.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace tavoro {

namespace {

template<typename Record>
QJsonArray recordsJson(const QList<Record> &records)
{
    QJsonArray out;
    for (const Record &record : records)
        out.append(record.toJson());
    return out;
}

// A missing key arrives as an undefined value and gives an empty list, like any other value that
// is not an array. Elements that are not objects are passed over and the rest keep their order.
template<typename Record>
QList<Record> recordsFrom(const QJsonValue &value)
{
    QList<Record> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &element : value.toArray())
        if (element.isObject())
            out.append(Record::fromJson(element.toObject()));
    return out;
}

} // namespace

QString libraryDiscoveryHiddenStamp(const QSet<QString> &hiddenCategoryIds)
{
    QStringList ids(hiddenCategoryIds.cbegin(), hiddenCategoryIds.cend());
    // A QSet has no fixed order, so without the sort one set could produce several stamps. The
    // order is textual: 7 and 12 give "12,7".
    std::sort(ids.begin(), ids.end());
    return ids.join(QLatin1Char(','));
}

// The order of the languages is part of the stamp: "v6|de,en" differs from "v6|en,de". A new rules
// version changes this stamp and the signature together.
QString libraryDiscoveryRulesStamp(const QStringList &preferredLanguages)
{
    return QLatin1String(librarydiscovery::rulesVersion) + QLatin1Char('|') + preferredLanguages.join(QLatin1Char(','));
}

// A change in any one part changes the text. The category names go through a JSON object because
// the iteration order of a QHash can vary between runs, which would make an unchanged catalogue
// look changed.
QString libraryDiscoverySignature(const LibraryDiscoverySignatureParts &parts)
{
    // QJsonObject keeps its keys in ascending order
    QJsonObject names;
    for (auto it = parts.categoryNames.cbegin(); it != parts.categoryNames.cend(); ++it)
        names.insert(it.key(), it.value());
    return QStringList{QLatin1String(librarydiscovery::rulesVersion),
                       parts.language,
                       parts.preferredLanguages.join(QLatin1Char(',')),
                       QString::number(parts.catalogueBytes),
                       QString::number(parts.catalogueModifiedMs),
                       QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)),
                       parts.historyStamp,
                       parts.hiddenStamp,
                       QString::number(parts.week)}
        .join(QLatin1Char('|'));
}

// The key names are repeated in libraryDiscoveryRowsFromJson and must be changed in both places;
// the rails are stored under "popularGenres".
template<typename Record>
QJsonObject libraryDiscoveryResultJson(const QString &signature, const QString &hiddenStamp, const QString &rulesStamp,
                                       const LibraryDiscoveryRows<Record> &rows)
{
    QJsonArray rails;
    for (const LibraryGenreRail<Record> &rail : rows.rails)
        rails.append(QJsonObject{{QStringLiteral("genre"), rail.genre}, {QStringLiteral("items"), recordsJson(rail.items)}});
    return QJsonObject{{QStringLiteral("signature"), signature},
                       {QStringLiteral("hidden"), hiddenStamp},
                       {QStringLiteral("rules"), rulesStamp},
                       {QStringLiteral("mustWatch"), recordsJson(rows.mustWatch)},
                       {QStringLiteral("newArrivals"), recordsJson(rows.newArrivals)},
                       {QStringLiteral("popularGenres"), rails}};
}

// Reads the rows alone and does not look at the stamps; comparing those is up to the caller. A
// missing list becomes an empty row.
template<typename Record>
LibraryDiscoveryRows<Record> libraryDiscoveryRowsFromJson(const QJsonObject &result)
{
    LibraryDiscoveryRows<Record> rows;
    rows.mustWatch = recordsFrom<Record>(result.value(QStringLiteral("mustWatch")));
    rows.newArrivals = recordsFrom<Record>(result.value(QStringLiteral("newArrivals")));
    for (const QJsonValue &element : result.value(QStringLiteral("popularGenres")).toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject rail = element.toObject();
        LibraryGenreRail<Record> out{rail.value(QStringLiteral("genre")).toString(),
                                     recordsFrom<Record>(rail.value(QStringLiteral("items")))};
        // Tested after the records are read, so a rail whose elements were all passed over is
        // dropped too.
        if (!out.genre.isEmpty() && !out.items.isEmpty())
            rows.rails.append(std::move(out));
    }
    return rows;
}

// The template bodies are in this source file, so other sources can link only the record types
// instantiated here. A further type needs its own two lines.
template QJsonObject libraryDiscoveryResultJson<Movie>(const QString &, const QString &, const QString &,
                                                       const LibraryDiscoveryRows<Movie> &);
template QJsonObject libraryDiscoveryResultJson<Series>(const QString &, const QString &, const QString &,
                                                        const LibraryDiscoveryRows<Series> &);
template LibraryDiscoveryRows<Movie> libraryDiscoveryRowsFromJson<Movie>(const QJsonObject &);
template LibraryDiscoveryRows<Series> libraryDiscoveryRowsFromJson<Series>(const QJsonObject &);

std::optional<QJsonObject> readLibraryDiscoveryResultFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Cut-off text fails to parse; a top-level array parses well, hence the second test.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// The first computation for a path gets 1. After a second start for that path hands out 2,
// isNewest answers false for 1. The counts live in this object only and are not stored.
int LibraryDiscoveryGenerations::start(const QString &resultPath)
{
    const int generation = m_newest.value(resultPath, 0) + 1;
    m_newest.insert(resultPath, generation);
    return generation;
}

bool LibraryDiscoveryGenerations::isNewest(const QString &resultPath, int generation) const
{
    return m_newest.value(resultPath, 0) == generation;
}

// Generation 3 of "rows.json" drafts to "rows.json.3.tmp". The number keeps overlapping
// computations of one path from writing to the same draft, and the draft sits in the folder of its
// result.
QString LibraryDiscoveryGenerations::draftPath(const QString &resultPath, int generation)
{
    return resultPath + QLatin1Char('.') + QString::number(generation) + QStringLiteral(".tmp");
}

} // namespace tavoro
