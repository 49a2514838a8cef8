// A whole catalogue kind in one answer ("get_live_streams", "get_vod_streams" or "get_series"
// without a category): the JSON array is cut into its objects on a worker while it arrives, each
// object becomes its record, and the records are grouped by category, keeping only the asked-for
// categories. Before the refresh trusts such a list it compares a few categories with the same
// categories asked alone (some panels answer the whole request truncated or differently filtered).
#pragma once

#include "core/models/category.h"
#include "xtream_byte_stream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

// The records of one category in their catalogue line form (the JSON text of the record), which
// is what the refresh writes and compares. The lines of every category of a list sit one after
// the other in a few large blocks the categories share (filled once, never copied to grow).
struct XtreamWholeListLines {
    struct Place {
        qint32 block{0};
        qint32 size{0};
        qint64 offset{0};
    };
    QList<QByteArray> blocks;
    QList<Place> places;
    qsizetype rows{0};
    QList<QByteArray> lines() const;
};

// One kind's whole list.
struct XtreamWholeList {
    // trimmed category id -> its records in arrival order; only allowed ids, never empty
    QHash<QString, XtreamWholeListLines> byCategory;
    // objects of the array, of every category
    qint64 totalRows{0};
    // objects whose "category_ids" holds two or more different ids after trimming
    qint64 rowsInSeveralCategories{0};
};

// The category an object is listed under: its trimmed "category_id" text, and whether its
// "category_ids" holds two or more different ids after trimming.
struct XtreamObjectCategory {
    QString id;
    bool several{false};
};

// Appends one list object (its bytes) to `out` in its record's line form, without the line end,
// and gives its category. False for a value that is not an object; throws XtreamJsonFormatError
// for malformed UTF-8 or JSON.
using XtreamRecordLineDecoder = bool (*)(QByteArrayView object, QByteArray &out, XtreamObjectCategory &category);

template<typename Record>
bool xtreamRecordLine(QByteArrayView object, QByteArray &out, XtreamObjectCategory &category);

// Groups the objects of one whole list (lives on the splitting worker).
class XtreamWholeListGrouping {
public:
    XtreamWholeListGrouping(XtreamRecordLineDecoder decoder, QSet<QString> allowedIds);
    void addObject(QByteArrayView object);
    // The list, each category's buffer cut to its size.
    XtreamWholeList result();

private:
    XtreamRecordLineDecoder m_decoder;
    QSet<QString> m_allowed;
    XtreamWholeList m_list;
    XtreamWholeListLines *m_last{nullptr};
    QString m_lastId;
    // the lines of all categories, handed to each category by result()
    QList<QByteArray> m_blocks;
};

// Splits and groups a complete answer held in memory (benchmarks, fuzzing and tests).
// None when the body is not a JSON array; throws the format errors of the splitter and the decoder.
std::optional<XtreamWholeList> splitXtreamWholeListBytes(QByteArrayView body, XtreamRecordLineDecoder decoder,
                                                         const QSet<QString> &allowedIds);

namespace xtream_whole_list {
// chunks handed to the worker and not yet taken before the download waits
inline constexpr int chunksInFlight = 4;
} // namespace xtream_whole_list

// Receives the stream on a worker of the catalogue gate under `label`. None when the answer is
// not a JSON array (or is empty). Throws XtreamResponseTooLargeException past capBytes, the format
// errors ("JSON array cut short", "Data after the JSON array", "Unbalanced JSON array", a bad
// object), or the stream's own failure; the download is released on every failure.
QCoro::Task<std::optional<XtreamWholeList>> receiveXtreamWholeList(std::shared_ptr<XtreamByteStream> stream,
                                                                   XtreamRecordLineDecoder decoder,
                                                                   QSet<QString> allowedIds, QString label,
                                                                   qint64 capBytes);

// Asks one category alone and gives its records' lines.
using XtreamCategoryLinesFetch = std::function<QCoro::Task<QList<QByteArray>>(QString categoryId)>;
// Whether a failure of such a request must end the check (and the refresh) instead of being logged.
using XtreamFailureStops = std::function<bool(std::exception_ptr)>;

// True when the whole list may be used. Log lines go to `log`, each starting "[CATALOG] " + label.
QCoro::Task<bool> wholeListAgreesWithCategories(const XtreamWholeList &whole, QList<Category> categories,
                                                QString label, XtreamCategoryLinesFetch askAlone,
                                                XtreamFailureStops stops, std::function<void(const QString &)> log);

} // namespace tavoro
