/*
 * Builds a gzip archive of JSON lines describing the active profile's catalogue.
 * CatalogReportService::buildArchive gathers all that needs the provider container into one
 * CatalogReportInput, which then goes through the gate to writeCatalogReportArchiveNow. That
 * function writes a header line, then for each kind its categories followed by its entries, then a
 * summary. Categories and entries pass through a sanitize function, which picks named fields and
 * scrubs their values before the writer sees them. A failed write can leave a partial file, which
 * buildArchive deletes.
 */
#include "catalog_report.h"

#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/profiles/active_profile.h"
#include "framework/scrubber.h"
#include "framework/utf8_data.h"
#include "gzip_file_writer.h"
#include "log_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace tavoro {

namespace {
// Whether a value counts as an image: null does not, a text when not blank, a list when any
// element counts, anything else does.
bool hasValue(const QJsonValue &v)
{
    if (v.isNull() || v.isUndefined())
        return false;
    if (v.isString())
        return !v.toString().trimmed().isEmpty();
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        // The check recurses: a list of blank texts is no image, one filled element is enough, and
        // an empty list gives false.
        return std::any_of(a.begin(), a.end(), [](const QJsonValue &e) { return hasValue(e); });
    }
    return true;
}

// Rebuilds a value with its texts and matching whole numbers masked, going down through lists and
// objects so that nested texts are reached too. Booleans and null come back unchanged.
QJsonValue scrubbedValue(const QJsonValue &v, const QStringList &secrets)
{
    if (v.isString())
        return fw::scrubSecretValues(fw::scrubUrlsInText(v.toString()), secrets);
    // a numeric password would otherwise survive as an id that happens to equal it
    if (v.isDouble()) {
        // Zero decimals gives plain digits without an exponent, and the floor test keeps fractions
        // out: 12345 matches the secret "12345", while 12.3, which also prints as "12", does not
        // match the secret "12".
        const QString digits = QString::number(v.toDouble(), 'f', 0);
        if (v.toDouble() == std::floor(v.toDouble()) && secrets.contains(digits))
            return QStringLiteral("***");
    }
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &e : v.toArray())
            out.append(scrubbedValue(e, secrets));
        return out;
    }
    if (v.isObject()) {
        QJsonObject out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), scrubbedValue(it.value(), secrets));
        return out;
    }
    return v;
}

// Gives the categories the JSON shape that sanitizeCatalogCategory reads. A missing parent becomes
// JSON null, which that function then leaves out of the line.
QList<QJsonObject> categoryMaps(const QList<Category> &categories)
{
    QList<QJsonObject> out;
    for (const Category &c : categories) {
        out.append(QJsonObject{{QStringLiteral("category_id"), c.categoryId},
                               {QStringLiteral("category_name"), c.categoryName},
                               {QStringLiteral("parent_id"), c.parentId ? QJsonValue(double(*c.parentId)) : QJsonValue()}});
    }
    return out;
}

// One kind's catalogue file into the writer; the number of entries written.
int writeCatalogFile(GzipFileWriter &writer, CatalogReportKind kind, const QString &path, const QStringList &secrets)
{
    QFile file(path);
    // A kind without a catalogue file counts zero entries, while a file that exists but cannot be
    // opened fails the whole archive.
    if (path.isEmpty() || !file.exists())
        return 0;
    if (!file.open(QIODevice::ReadOnly))
        throw GzipFileError();
    int count = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument doc = fw::parseJsonData(line, &error);
        // A line that does not parse to an object is skipped and not counted, so one damaged line
        // does not cost the rest of the file.
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            continue;
        writer.write(orderedJsonObject(sanitizeCatalogEntry(kind, doc.object(), secrets)) + '\n');
        ++count;
    }
    return count;
}
} // namespace

// The same word serves as an entry's type, a category's kind and the key in the summary counts, so
// a change here alters all three.
QString catalogReportName(CatalogReportKind kind)
{
    switch (kind) {
    case CatalogReportKind::movie:
        return QStringLiteral("movie");
    case CatalogReportKind::series:
        return QStringLiteral("series");
    case CatalogReportKind::live:
        break;
    }
    return QStringLiteral("live");
}

// The list order is the key order in an entry's line. sanitizeCatalogEntry copies just the fields
// named here, so adding a name sends that field. The lists are static, which keeps the returned
// reference valid after the call.
const QStringList &catalogReportFields(CatalogReportKind kind)
{
    static const QStringList movie{QStringLiteral("stream_id"), QStringLiteral("name"), QStringLiteral("category_id"),
                                   QStringLiteral("container_extension"), QStringLiteral("genre"), QStringLiteral("releaseDate"),
                                   QStringLiteral("year"), QStringLiteral("duration"), QStringLiteral("rating"),
                                   QStringLiteral("added"), QStringLiteral("tmdb_id")};
    static const QStringList series{QStringLiteral("series_id"), QStringLiteral("name"), QStringLiteral("category_id"),
                                    QStringLiteral("genre"), QStringLiteral("releaseDate"), QStringLiteral("year"),
                                    QStringLiteral("rating"), QStringLiteral("tmdb_id")};
    static const QStringList live{QStringLiteral("stream_id"), QStringLiteral("name"), QStringLiteral("category_id"),
                                  QStringLiteral("epg_channel_id"), QStringLiteral("added"), QStringLiteral("tv_archive")};
    switch (kind) {
    case CatalogReportKind::movie:
        return movie;
    case CatalogReportKind::series:
        return series;
    case CatalogReportKind::live:
        break;
    }
    return live;
}

OrderedJson sanitizeCatalogCategory(CatalogReportKind kind, const QJsonObject &category, const QStringList &secrets)
{
    // An absent field becomes null, so category_id and category_name appear in each category line,
    // unlike parent_id below, which is left out when null.
    const auto field = [&](const QString &key) {
        const QJsonValue v = category.value(key);
        return v.isUndefined() ? QJsonValue() : scrubbedValue(v, secrets);
    };
    OrderedJson out{{QStringLiteral("type"), QStringLiteral("category")},
                    {QStringLiteral("kind"), catalogReportName(kind)},
                    {QStringLiteral("category_id"), field(QStringLiteral("category_id"))},
                    {QStringLiteral("category_name"), field(QStringLiteral("category_name"))}};
    const QJsonValue parent = category.value(QStringLiteral("parent_id"));
    if (!parent.isNull() && !parent.isUndefined())
        out.append({QStringLiteral("parent_id"), scrubbedValue(parent, secrets)});
    return out;
}

OrderedJson sanitizeCatalogEntry(CatalogReportKind kind, const QJsonObject &entry, const QStringList &secrets)
{
    OrderedJson out{{QStringLiteral("type"), catalogReportName(kind)}};
    for (const QString &key : catalogReportFields(kind)) {
        const QJsonValue v = entry.value(key);
        // Absent and null fields are left out, so a line may hold fewer keys than the field list.
        if (!v.isNull() && !v.isUndefined())
            out.append({key, scrubbedValue(v, secrets)});
    }
    // The image fields are read just to set the flag; their values are not copied into the line.
    const bool image = hasValue(entry.value(QStringLiteral("stream_icon"))) || hasValue(entry.value(QStringLiteral("cover")))
        || hasValue(entry.value(QStringLiteral("backdrop_path")));
    out.append({QStringLiteral("has_image"), image});
    return out;
}

CatalogReportArchive writeCatalogReportArchiveNow(const CatalogReportInput &input)
{
    // The writer creates the file but not its folders.
    QDir().mkpath(QFileInfo(input.path).absolutePath());
    // The writer lives in this scope: a throw from a write below frees its compressor but leaves
    // the unfinished file for the caller to remove.
    GzipFileWriter writer(input.path, kCatalogReportMaxBytes);
    OrderedJson header{{QStringLiteral("type"), QStringLiteral("header")}, {QStringLiteral("schema"), 1}};
    header.append(input.header);
    writer.write(orderedJsonObject(header) + '\n');
    OrderedJson counts;
    int total = 0;
    for (const CatalogReportKind kind : kCatalogReportKinds) {
        for (const QJsonObject &category : input.categories.value(kind))
            writer.write(orderedJsonObject(sanitizeCatalogCategory(kind, category, input.secrets)) + '\n');
        const int count = writeCatalogFile(writer, kind, input.catalogPaths.value(kind), input.secrets);
        // Counts cover entries, not categories: 2 movies, no series and 3 live entries give
        // {"movie":2,"series":0,"live":3} and a total of 5, however many category lines were
        // written.
        counts.append({catalogReportName(kind), count});
        total += count;
    }
    QByteArray summary = R"({"type":"summary","counts":)" + orderedJsonObject(counts) + "}\n";
    writer.write(summary);
    CatalogReportArchive archive{input.path, writer.finish(), total};
    return archive;
}

QCoro::Task<CatalogReportArchive> buildCatalogReportArchive(CatalogReportInput input)
{
    auto job = gatedCatalogCompute([](CatalogReportInput in) { return writeCatalogReportArchiveNow(in); }, std::move(input),
                                   QStringLiteral("catalog_report"));
    co_return co_await std::move(job);
}

QCoro::Task<std::optional<QString>> CatalogReportService::buildArchive(QString folder)
{
    const std::optional<QString> profileId = m_container.read(activeProfileIdProvider);
    const std::optional<CatalogDiskStore> store = m_container.read(catalogDiskStoreProvider);
    // Without an active profile or a disk store there is nothing to archive, and this returns
    // before a file is made.
    if (!profileId || profileId->isEmpty() || !store)
        co_return std::nullopt;
    const QDateTime now = QDateTime::currentDateTime();
    CatalogReportInput input;
    input.path = QDir(folder).filePath(QStringLiteral("catalog_report_%1.jsonl.gz").arg(now.toMSecsSinceEpoch()));
    input.header = co_await LogReportService::commonHeader(m_container, now);
    input.secrets = reportSecretValues(m_container);
    input.catalogPaths = {{CatalogReportKind::movie, store->_path(*profileId, QStringLiteral("movies"))},
                          {CatalogReportKind::series, store->_path(*profileId, QStringLiteral("series"))},
                          {CatalogReportKind::live, store->_path(*profileId, QStringLiteral("live"))}};
    const std::shared_ptr<PlaylistCatalogCache> cache = m_container.read(playlistCatalogCacheProvider);
    input.categories[CatalogReportKind::movie] = categoryMaps(co_await cache->getCachedVodCategories(*profileId));
    input.categories[CatalogReportKind::series] = categoryMaps(co_await cache->getCachedSeriesCategories(*profileId));
    input.categories[CatalogReportKind::live] = categoryMaps(co_await cache->getCachedLiveCategories(*profileId));

    // Copied before input is moved from below, since the path is still needed for the removal and
    // the result.
    const QString path = input.path;
    CatalogReportArchive archive;
    std::exception_ptr failure;
    bool tooLarge = false;
    try {
        archive = co_await buildCatalogReportArchive(std::move(input));
    } catch (const GzipFileTooLarge &) {
        tooLarge = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        deleteReportFileQuietly(path);
        std::rethrow_exception(failure);
    }
    // An archive over the cap or without entries is dropped without an error, so the report can go
    // on without it. Category lines alone do not count as entries.
    if (tooLarge || archive.entryCount < 1 || archive.bytes > kCatalogReportMaxBytes) {
        deleteReportFileQuietly(path);
        co_return std::nullopt;
    }
    co_return path;
}

} // namespace tavoro
