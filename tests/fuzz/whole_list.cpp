// Whole catalogue lists: the splitter and grouping give the same result whatever the chunking,
// their lines are what the general parser reads from each object, and the in-place reading of a
// list answer gives what the general parser gives.

#include "core/api/xtream_array_splitter.h"
#include "core/api/xtream_errors.h"
#include "core/api/xtream_service.h"
#include "core/api/xtream_whole_list.h"
#include "core/models/json_read.h"
#include "framework/utf8_data.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

namespace {

// A split ends in one of three ways: failed after a format error, a list after a finished array,
// or neither when the body stopped short or was not accepted. Comparing both fields keeps these
// apart.
struct Split {
    bool failed{false};
    std::optional<XtreamWholeList> list;
};

// The cut must lie between 0 and the body's size, both included; at either end one of the two
// pieces is empty.
Split splitInTwo(const QByteArray &body, qsizetype cut)
{
    Split out;
    // The null QString equals an empty one, so objects filed under an empty category id are let
    // through as well.
    const QSet<QString> allowed{QStringLiteral("1"), QStringLiteral("2"), QString()};
    XtreamWholeListGrouping grouping(&xtreamRecordLine<Movie>, allowed);
    // The callback holds a reference to the grouping, which is therefore declared first and
    // outlives the splitter.
    XtreamArraySplitter splitter([&grouping](QByteArrayView object) { grouping.addObject(object); });
    try {
        splitter.add(QByteArrayView(body).first(cut));
        splitter.add(QByteArrayView(body).sliced(cut));
        if (splitter.accepting() && splitter.started() && splitter.ended())
            out.list = grouping.result();
    } catch (const XtreamJsonFormatError &) {
        out.failed = true;
    }
    return out;
}

// Reads the body along both paths and turns a format error into an unset optional, so a failure
// stays distinct from an empty list. A body that is valid but no array counts as an empty list.
template<typename Record>
void checkSameAsGeneralPath(const QByteArray &body)
{
    std::optional<QList<Record>> general;
    try {
        const QString text = xtreamBodyText(body);
        // Empty text skips the decoder and becomes a null value, so the in-place reading has to
        // return an empty list for it rather than throw.
        const QJsonValue value = text.isEmpty() ? QJsonValue() : decodeXtreamJsonText(text);
        general = value.isArray() ? decodeXtreamListSync<Record>(value.toArray()) : QList<Record>{};
    } catch (const XtreamJsonFormatError &) {
    }
    std::optional<QList<Record>> fast;
    try {
        fast = decodeXtreamRecordList<Record>(body);
    } catch (const XtreamJsonFormatError &) {
    }
    fuzz::check(general.has_value() == fast.has_value(), "both readings fail or neither");
    // The check before this one aborts unless both are set or both unset, so reading the second
    // value here is sound.
    fuzz::check(!general || *general == *fast, "both readings give the same records");
}

// Each category's lines are the general parser's records of the objects filed under it, in order.
template<typename Record>
void checkLinesAsGeneralPath(const QByteArray &body)
{
    const QSet<QString> allowed{QStringLiteral("1"), QStringLiteral("2"), QString()};
    std::optional<XtreamWholeList> split;
    try {
        split = splitXtreamWholeListBytes(body, &xtreamRecordLine<Record>, allowed);
    } catch (const XtreamJsonFormatError &) {
        return;
    }
    if (!split)
        return;
    QJsonParseError error{};
    const QJsonDocument doc = fw::parseJsonData(body, &error);
    // the split steps over top-level entries that are no objects and misplaced commas
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return;
    // A key appears only once an object is filed under it, so the size comparison below also
    // rejects a split that reports categories without lines.
    QHash<QString, QList<QByteArray>> expected;
    qint64 objects = 0;
    for (const QJsonValue &entry : doc.array()) {
        if (!entry.isObject())
            continue;
        // Counted before the category filter: objects with ids 1, 3 and 1 give a total of 3, but a
        // single expected category holding two lines.
        ++objects;
        // An id of " 1 " is filed under "1", and one that yields no text falls under the empty id.
        const QString id = jsonText(entry.toObject().value(QLatin1String("category_id"))).value_or(QString()).trimmed();
        if (allowed.contains(id))
            expected[id].append(Record::fromJson(entry.toObject()).toJsonText());
    }
    fuzz::check(split->totalRows == objects, "every object counted");
    fuzz::check(split->byCategory.size() == expected.size(), "the same categories as the general reading");
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        fuzz::check(split->byCategory.value(it.key()).lines() == *it, "the general reading's lines in each category");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    const Split whole = splitInTwo(body, body.size());
    // The first byte picks the cut, and the modulo by size plus one lets it reach the very end. A
    // 9-byte body starting with '[' (91) is cut at 91 % 10 = 1. Empty input never reads data[0].
    const Split cut = splitInTwo(body, size ? qsizetype(data[0]) % (body.size() + 1) : 0);
    fuzz::check(whole.failed == cut.failed, "the cut does not change a failure");
    fuzz::check(whole.list.has_value() == cut.list.has_value(), "the cut does not change the outcome");
    if (whole.list) {
        fuzz::check(whole.list->totalRows == cut.list->totalRows, "same rows whatever the cut");
        fuzz::check(whole.list->byCategory.size() == cut.list->byCategory.size(), "same categories whatever the cut");
        for (auto it = whole.list->byCategory.begin(); it != whole.list->byCategory.end(); ++it)
            fuzz::check(it->lines() == cut.list->byCategory.value(it.key()).lines(), "same lines whatever the cut");
    }
    checkSameAsGeneralPath<Movie>(body);
    checkSameAsGeneralPath<StreamItem>(body);
    checkSameAsGeneralPath<Series>(body);
    // a list answer that stopped arriving part way
    const QByteArray stopped = body.first(size ? qsizetype(data[size - 1]) % (body.size() + 1) : 0);
    // The last byte sets how much is kept: a 200-byte body ending in ']' (93) keeps its first 93
    // bytes. Both readings must then fail alike or give the same records.
    checkSameAsGeneralPath<StreamItem>(stopped);
    checkSameAsGeneralPath<Movie>(stopped);
    checkLinesAsGeneralPath<Movie>(body);
    checkLinesAsGeneralPath<StreamItem>(body);
    checkLinesAsGeneralPath<Series>(body);
    return 0;
}
