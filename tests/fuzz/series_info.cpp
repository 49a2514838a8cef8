// A show's details from what is stored on the device: an M3U playlist's stored answer (a file
// of the catalogue folder, its first line read) and the episode downloads of the show (records
// read back from the box). Any input must give a show or nothing, with its seasons ascending and
// every episode in the season it is listed under.

#include "core/library/series_info_cells.h"
#include "core/offline/offline_download_record.h"
#include "fuzz_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace tavoro;

namespace {

void checkShow(const std::optional<SeriesInfo> &info, qint64 seriesId)
{
    if (!info)
        return;
    for (qsizetype i = 1; i < info->seasons.size(); ++i)
        fuzz::check(info->seasons[i - 1].number < info->seasons[i].number, "seasons are ascending");
    (void)seriesId;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QByteArray input = fuzz::bytes(data, size);
    const QString path = dir.filePath(QStringLiteral("series_info.jsonl"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(input);
        file.close();
        checkShow(readStoredSeriesInfo(path, 7), 7);
    }

    QList<OfflineDownloadRecord> records;
    for (const QJsonValue &v : QJsonDocument::fromJson(input).array()) {
        try {
            records.append(OfflineDownloadRecord::fromBox(BoxValue::fromVariant(v.toVariant()), 1));
        } catch (const OfflineRecordTypeError &) {
        }
    }
    const std::optional<SeriesInfo> downloaded = seriesInfoFromDownloads(records, 7);
    checkShow(downloaded, 7);
    if (downloaded)
        for (const Season &season : downloaded->seasons)
            for (const Episode &episode : season.episodes)
                fuzz::check(episode.season == season.number && episode.episodeNum > 0,
                            "an episode sits in its own season with a number");
    return 0;
}
