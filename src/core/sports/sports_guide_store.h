// One guide slice per sport kept as a JSON file in "sports_guides" of the data folder, under a
// key that names the request, the account and the build, so that a slice of another fixture
// set, profile, account or build is never used.
//   {"key": "...", "readAt": <µs since the epoch>, "programmes": [[id, startµs, stopµs, text], ...]}
#pragma once

#include "core/epg/xmltv_guide_read.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavoro {

struct StoredSportsGuide {
    QList<XmltvProgramme> programmes;
    qint64 readAtMicros{0};
};

// The file content, and its reading: nothing for text that is not that shape exactly or whose
// key differs.
QByteArray encodeStoredSportsGuide(const QString &storedKey, qint64 readAtMicros, const QList<XmltvProgramme> &programmes);
std::optional<StoredSportsGuide> decodeStoredSportsGuide(const QByteArray &json, const QString &storedKey);

class SportsGuideStore {
public:
    // folder: the application data folder; the files go to its "sports_guides".
    explicit SportsGuideStore(QString folder) : m_folder(std::move(folder)) {}

    // Never fails to its caller: written beside the file first, then moved over it.
    void write(const QString &fileKey, const QString &storedKey, qint64 readAtMicros, const QList<XmltvProgramme> &programmes) const;
    std::optional<StoredSportsGuide> read(const QString &fileKey, const QString &storedKey) const;
    // Empty for a key that is not a plain lower-case word (the sport's rule id).
    QString pathOf(const QString &fileKey) const;

private:
    QString m_folder;
};

} // namespace tavoro
