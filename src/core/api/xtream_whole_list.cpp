/*
 * Sorts the rows of one large JSON array into categories and decides whether the result can stand
 * in for asking category by category. A downloaded body goes through the feeder to a worker, where
 * a splitter cuts out each object, a decoder appends it as a line of JSON text to a shared block,
 * and the grouping notes the line's place under its category. A complete body can take the same
 * path without the worker. The finished list is then compared with a few categories asked alone
 * before it is accepted.
 */
#include "xtream_whole_list.h"

#include "core/catalog_store/catalog_compute_gate.h"
#include "core/models/json_line_fields.h"
#include "core/models/json_read.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"
#include "framework/huge_pages.h"
#include "framework/long_lived_worker.h"
#include "framework/utf8_data.h"
#include "xtream_array_splitter.h"
#include "xtream_errors.h"
#include "xtream_stream_feeder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <array>
#include <string_view>

namespace tavoro {

namespace {

// The general parser, for objects the in-place reader declines.
std::optional<QJsonObject> wholeListParse(QByteArrayView object)
{
    QJsonParseError error{};
    // a byte order mark inside a text is data, as the general parser keeps it
    const QJsonDocument doc = fw::parseJsonData(object.toByteArray(), &error);
    // Invalid JSON throws and so ends the whole list, while valid JSON that is no object gives
    // none and is merely skipped. The offset counts from the start of this object, not of the
    // body.
    if (error.error != QJsonParseError::NoError)
        throw XtreamJsonFormatError("FormatException: " + error.errorString().toStdString() + " at offset " +
                                    std::to_string(error.offset));
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString wholeListTrimmed(std::optional<QString> text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

QList<QByteArray> XtreamWholeListLines::lines() const
{
    QList<QByteArray> out;
    out.reserve(places.size());
    for (const Place &place : places)
        out.append(QByteArray(blocks.at(place.block).constData() + place.offset, place.size));
    return out;
}

namespace {

// The category of an object read the general way.
XtreamObjectCategory wholeListCategoryOf(const QJsonObject &object)
{
    XtreamObjectCategory category{wholeListTrimmed(jsonText(object.value(QLatin1String("category_id")))), false};
    const QJsonValue ids = object.value(QLatin1String("category_ids"));
    QSet<QString> distinct;
    if (ids.isArray())
        for (const QJsonValue &id : ids.toArray())
            distinct.insert(wholeListTrimmed(jsonText(id)));
    // Ids are compared trimmed and without duplicates, so ["5", " 5 "] is one category and ["5",
    // "7"] is several.
    category.several = distinct.size() > 1;
    return category;
}

// The category from the values read in place; false when a list too long must be read the general way.
bool wholeListCategoryOfLine(const JsonLineValue *values, XtreamObjectCategory &category)
{
    // Up to 16 ids are read without allocating a list; an object with 17 or more goes to
    // wholeListCategoryOf().
    std::array<JsonLineValue, 16> listed;
    const qsizetype count = jsonLineArrayElements(values[1], listed);
    if (count > qsizetype(listed.size()))
        return false;
    category.id = wholeListTrimmed(values[0].text());
    category.several = false;
    if (count > 1) {
        const QString first = wholeListTrimmed(listed[0].text());
        // One id that differs from the first is enough: for ["3", "3", "7"] the loop stops at the
        // third. This gives the same answer as counting distinct ids in wholeListCategoryOf().
        for (qsizetype i = 1; i < count && !category.several; ++i)
            category.several = wholeListTrimmed(listed[size_t(i)].text()) != first;
    }
    return true;
}

} // namespace

template<typename Record>
bool xtreamRecordLine(QByteArrayView object, QByteArray &out, XtreamObjectCategory &category)
{
    JsonLineValue values[2];
    // The quick way writes the line straight from the object's bytes and leaves the category
    // values in the array: the single id first, the id list second. The parsed way below must
    // yield the same line, since lines are later compared byte for byte.
    if (Record::appendJsonTextOfLine(object, out, values)) {
        if (!wholeListCategoryOfLine(values, category))
            category = wholeListCategoryOf(*wholeListParse(object));
        return true;
    }
    if (auto parsed = wholeListParse(object)) {
        Record::fromJson(*parsed).appendJsonText(out);
        category = wholeListCategoryOf(*parsed);
        return true;
    }
    return false;
}

// The template body is visible only in this file, so a further record type needs its own line here
// before its decoder can be used elsewhere.
template bool xtreamRecordLine<StreamItem>(QByteArrayView, QByteArray &, XtreamObjectCategory &);
template bool xtreamRecordLine<Movie>(QByteArrayView, QByteArray &, XtreamObjectCategory &);
template bool xtreamRecordLine<Series>(QByteArrayView, QByteArray &, XtreamObjectCategory &);

// The allowed ids must be trimmed, because addObject() looks up trimmed ones.
XtreamWholeListGrouping::XtreamWholeListGrouping(XtreamRecordLineDecoder decoder, QSet<QString> allowedIds)
    : m_decoder(decoder), m_allowed(std::move(allowedIds))
{
}

void XtreamWholeListGrouping::addObject(QByteArrayView object)
{
    // a line is at most a few times its object (every field null, numbers as texts)
    const qsizetype most = 4 * object.size() + 1024;
    // A line never spans two blocks, so a new one is started when the rest might not hold the
    // longest line expected. An object of 1000 bytes asks for 5024 free bytes.
    if (m_blocks.isEmpty() || m_blocks.constLast().capacity() - m_blocks.constLast().size() < most) {
        // blocks double up to 32 MB, so a short list takes little; the large ones sit on huge pages
        // (filling fresh memory costs a fault per small page)
        const qsizetype blockBytes = std::min<qsizetype>(32 * 1024 * 1024, 256 * 1024 << std::min<qsizetype>(m_blocks.size(), 7));
        m_blocks.append(QByteArray());
        m_blocks.last().reserve(std::max(blockBytes, most));
        fw::adviseHugePagesForReserve(m_blocks.last());
    }
    QByteArray &block = m_blocks.last();
    const qsizetype at = block.size();
    XtreamObjectCategory category;
    // The decoder writes directly into the block, so a refused object or an unwanted category is
    // undone by cutting back to the old end.
    if (!m_decoder(object, block, category)) {
        block.truncate(at);
        return;
    }
    // Counted before the category filter: the total and the rows in several categories also cover
    // rows that are then dropped.
    ++m_list.totalRows;
    if (category.several)
        ++m_list.rowsInSeveralCategories;
    if (!m_allowed.contains(category.id)) {
        block.truncate(at);
        return;
    }
    // entries of a category tend to come together
    if (!m_last || m_lastId != category.id) {
        // The kept pointer is replaced whenever the id changes, and only then can byCategory gain
        // an entry, so an insertion cannot leave it dangling.
        m_last = &m_list.byCategory[category.id];
        m_lastId = category.id;
    }
    m_last->places.append({qint32(m_blocks.size() - 1), qint32(block.size() - at), at});
    ++m_last->rows;
}

// To be called once, after the last object, since it gives away the list and the blocks.
XtreamWholeList XtreamWholeListGrouping::result()
{
    m_last = nullptr;
    for (XtreamWholeListLines &lines : m_list.byCategory)
        lines.blocks = m_blocks;
    m_blocks.clear();
    return std::move(m_list);
}

std::optional<XtreamWholeList> splitXtreamWholeListBytes(QByteArrayView body, XtreamRecordLineDecoder decoder,
                                                         const QSet<QString> &allowedIds)
{
    XtreamWholeListGrouping grouping(decoder, allowedIds);
    XtreamArraySplitter splitter([&grouping](QByteArrayView object) { grouping.addObject(object); });
    splitter.add(body);
    // Checked before the end of the array: a body of another shape is an answer of none, and only
    // an array that began and never closed is an error.
    if (!splitter.accepting() || !splitter.started())
        return std::nullopt;
    if (!splitter.ended())
        throw XtreamJsonFormatError("FormatException: JSON array cut short");
    return grouping.result();
}

namespace {

// The worker's side: a splitter feeding a grouping, built on the worker thread.
class WholeListWork {
public:
    // The splitter's callback holds this object's address, so a copy would feed the grouping of
    // the original. Deleting the copy also rules out moving.
    WholeListWork(const WholeListWork &) = delete;
    WholeListWork &operator=(const WholeListWork &) = delete;
    WholeListWork(XtreamRecordLineDecoder decoder, QSet<QString> allowedIds)
        : m_grouping(decoder, std::move(allowedIds))
        , m_splitter([this](QByteArrayView object) { m_grouping.addObject(object); })
    {
    }
    void add(const QByteArray &chunk)
    {
        // a body that is not an array is ignored from its first byte on
        if (m_splitter.accepting())
            m_splitter.add(chunk);
    }
    std::optional<XtreamWholeList> finish()
    {
        if (!m_splitter.accepting() || !m_splitter.started())
            return std::nullopt;
        if (!m_splitter.ended())
            throw XtreamJsonFormatError("FormatException: JSON array cut short");
        return m_grouping.result();
    }

private:
    XtreamWholeListGrouping m_grouping;
    // Declared after the grouping its callback uses, so it is destroyed first.
    XtreamArraySplitter m_splitter;
};

} // namespace

QCoro::Task<std::optional<XtreamWholeList>> receiveXtreamWholeList(std::shared_ptr<XtreamByteStream> stream,
                                                                   XtreamRecordLineDecoder decoder,
                                                                   QSet<QString> allowedIds, QString label,
                                                                   qint64 capBytes)
{
    auto job = [stream, decoder, allowedIds = std::move(allowedIds), capBytes]() -> QCoro::Task<std::optional<XtreamWholeList>> {
        // The result type is itself optional. The feeder answers each batch with an empty outer
        // value, while an empty inner value from finish() is a real result that says the body was
        // no array.
        auto feeding = feedXtreamStreamToWorker<WholeListWork, std::optional<XtreamWholeList>>(
            stream, QStringLiteral("whole_list"), [decoder, allowedIds] { return std::make_unique<WholeListWork>(decoder, allowedIds); },
            capBytes, XtreamStreamFeed{});
        co_return co_await feeding;
    };
    // Nothing is read from the stream until the job is called, so download and splitting both take
    // place inside the gated run.
    auto gated = runGatedCatalogIsolate(std::move(job), std::move(label));
    co_return co_await gated;
}

// The list is taken by reference and read again after each wait, so the caller must keep it alive
// and unchanged until the task is done.
QCoro::Task<bool> wholeListAgreesWithCategories(const XtreamWholeList &whole, QList<Category> categories,
                                                QString label, XtreamCategoryLinesFetch askAlone,
                                                XtreamFailureStops stops, std::function<void(const QString &)> log)
{
    const QString prefix = QStringLiteral("[CATALOG] ") + label;
    // Each row is filed only under its own category_id, so one that belongs to several would be
    // absent from the others.
    if (whole.rowsInSeveralCategories >= 1) {
        log(prefix + QStringLiteral(" whole list: %1 rows in several categories, asking category by category")
                         .arg(whole.rowsInSeveralCategories));
        co_return false;
    }
    if (whole.byCategory.isEmpty()) {
        log(prefix + QStringLiteral(" whole list: no row in the categories (%1 rows), asking category by category")
                         .arg(whole.totalRows));
        co_return false;
    }
    auto countOf = [&whole](const QString &id) { return whole.byCategory.value(id).rows; };
    QStringList panelOrder;
    // Trimmed like the ids in the grouping, or the counts would not be found.
    for (const Category &c : categories)
        panelOrder.append(c.categoryId.trimmed());
    QStringList fullest = panelOrder;
    // Categories of equal size keep the panel's order, so the choice of samples is repeatable.
    std::stable_sort(fullest.begin(), fullest.end(),
                     [&](const QString &a, const QString &b) { return countOf(a) > countOf(b); });
    QStringList samples;
    auto addSample = [&samples](const QString &id) {
        if (!samples.contains(id))
            samples.append(id);
    };
    if (!fullest.isEmpty())
        addSample(fullest.constFirst());
    // With A 5, B 9, C 2 and D 7 rows the samples become B, C, D, A: the fullest, the panel's
    // last, then the rest by size.
    if (!panelOrder.isEmpty())
        addSample(panelOrder.constLast());
    for (qsizetype i = 1; i < fullest.size(); ++i)
        addSample(fullest.at(i));
    samples = samples.mid(0, 4);

    QStringList confirmed;
    // The first two samples are always asked unless one disagrees; the third and fourth only while
    // nothing is confirmed. If B and C answer empty and D matches, A is not asked.
    for (qsizetype i = 0; i < samples.size() && (i < 2 || confirmed.isEmpty()); ++i) {
        const QString &id = samples.at(i);
        QList<QByteArray> alone;
        try {
            auto asking = askAlone(id);
            alone = co_await asking;
        } catch (...) {
            // The caller's test picks the failures that must end the check; any other only makes
            // this sample inconclusive.
            if (stops && stops(std::current_exception()))
                throw;
            QString why;
            try {
                throw;
            } catch (const std::exception &e) {
                why = QString::fromUtf8(e.what());
            } catch (...) {
                why = QStringLiteral("unknown error");
            }
            log(prefix + QStringLiteral(" whole list check, category %1: %2").arg(id, why));
            continue;
        }
        const QList<QByteArray> listed = whole.byCategory.value(id).lines();
        // An empty answer neither confirms nor refutes, even when the list has rows for the
        // category, so the next sample has to decide.
        if (alone.isEmpty()) {
            if (!listed.isEmpty())
                log(prefix + QStringLiteral(" whole list check, category %1: answered empty, %2 rows in the list")
                                 .arg(id)
                                 .arg(listed.size()));
            continue;
        }
        // Number, order and bytes of the lines must all agree. One difference rejects the whole
        // list, even if an earlier sample was confirmed.
        if (alone != listed) {
            log(prefix + QStringLiteral(" whole list check, category %1: %2 rows asked alone, %3 in the list, asking "
                                        "category by category")
                             .arg(id)
                             .arg(alone.size())
                             .arg(listed.size()));
            co_return false;
        }
        confirmed.append(QStringLiteral("%1 (%2 rows)").arg(id).arg(listed.size()));
    }
    // One confirmed category is enough, provided no sample asked disagreed; failed or empty
    // samples do not count against the list.
    if (!confirmed.isEmpty()) {
        log(prefix + QStringLiteral(" whole list: %1 rows, %2/%3 categories, identical alone: %4")
                         .arg(whole.totalRows)
                         .arg(whole.byCategory.size())
                         .arg(categories.size())
                         .arg(confirmed.join(QStringLiteral(", "))));
        co_return true;
    }
    log(prefix + QStringLiteral(" whole list: no category confirmed it, asking category by category"));
    co_return false;
}

} // namespace tavoro
