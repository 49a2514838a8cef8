// Whole catalogue lists: the splitter and grouping give the same result whatever the chunking,
// and the in-place reading of a list answer gives what the general parser gives.

#include "core/api/xtream_array_splitter.h"
#include "core/api/xtream_errors.h"
#include "core/api/xtream_service.h"
#include "core/api/xtream_whole_list.h"
#include "fuzz_support.h"

using namespace tavoro;

namespace {

struct Split {
    bool failed{false};
    std::optional<XtreamWholeList> list;
};

Split splitInTwo(const QByteArray &body, qsizetype cut)
{
    Split out;
    const QSet<QString> allowed{QStringLiteral("1"), QStringLiteral("2"), QString()};
    XtreamWholeListGrouping grouping(&xtreamRecordLine<Movie>, allowed);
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

template<typename Record>
void checkSameAsGeneralPath(const QByteArray &body)
{
    std::optional<QList<Record>> general;
    try {
        const QString text = xtreamBodyText(body);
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
    fuzz::check(!general || *general == *fast, "both readings give the same records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    const Split whole = splitInTwo(body, body.size());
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
    return 0;
}
