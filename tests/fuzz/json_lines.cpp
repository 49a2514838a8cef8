// One line of the catalogue's JSON-lines files: whatever the fast line reader takes on must mean
// what the JSON data parser and the lenient readers make of it, records read it alike both ways,
// and the line form written from its bytes is the one the general reading writes. The data
// parser, not QJsonDocument alone: a text opening with U+FEFF keeps it.

#include "core/models/json_line_fields.h"
#include "core/models/json_line_text_blocks.h"
#include "core/models/json_read.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"
#include "framework/utf8_data.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

using namespace tavoro;

namespace {

constexpr std::array<std::string_view, 8> kFuzzLineKeys{"name", "stream_id", "rating", "added",
                                                         "tmdb", "info", "category_ids", "a"};

void checkLineValue(const JsonLineValue &v, const QJsonValue &parsed, JsonLineTextBlocks &texts)
{
    fuzz::check(v.isPresent() == (!parsed.isUndefined() && !parsed.isNull()), "presence agrees");
    fuzz::check(v.text() == jsonText(parsed), "text agrees");
    const std::optional<QString> inBlock = v.text(&texts);
    fuzz::check(inBlock == jsonText(parsed), "text placed in a block agrees");
    fuzz::check(!inBlock || inBlock->utf16()[inBlock->size()] == 0, "a text placed in a block ends in a zero");
    fuzz::check(v.wholeNumber() == jsonWholeNumber(parsed), "whole number agrees");
    const auto a = v.decimal();
    const auto b = jsonDecimal(parsed);
    fuzz::check(a.has_value() == b.has_value() && (!a || *a == *b || (*a != *a && *b != *b)), "decimal agrees");
    if (v.kind == JsonLineValue::Kind::String)
        fuzz::check(v.string() == parsed.toString(), "string agrees");
    if (v.kind == JsonLineValue::Kind::Array) {
        const QJsonArray array = parsed.toArray();
        std::array<JsonLineValue, 4> elements;
        const qsizetype count = jsonLineArrayElements(v, elements);
        fuzz::check(count == array.size(), "array size agrees");
        for (qsizetype i = 0; i < std::min<qsizetype>(count, qsizetype(elements.size())); ++i)
            checkLineValue(elements[size_t(i)], array.at(i), texts);
    }
}

template<typename Record>
void checkRecord(QByteArrayView line, const QJsonDocument &doc)
{
    const std::optional<Record> fast = Record::fromJsonLine(line);
    if (fast)
        fuzz::check(doc.isObject() && *fast == Record::fromJson(doc.object()), "record reads alike both ways");
    JsonLineTextBlocks texts(line);
    fuzz::check(Record::fromJsonLine(line, nullptr, &texts) == fast, "record reads alike with its texts in blocks");
    // the same line as one of a source read a piece at a time
    JsonLineTextBlocks streamed(qint64(line.size()) * 3);
    streamed.atLine(line.data(), line.size());
    fuzz::check(Record::fromJsonLine(line, nullptr, &streamed) == fast,
                "record reads alike with its texts in blocks of a source read in pieces");
    // the line form written straight from the bytes is the general reading written out
    QByteArray lineForm = "held";
    const bool wrote = Record::appendJsonTextOfLine(line, lineForm);
    fuzz::check(wrote == fast.has_value(), "the line form is written exactly when the line reader takes it on");
    fuzz::check(wrote ? doc.isObject() && lineForm == "held" + Record::fromJson(doc.object()).toJsonText() : lineForm == "held",
                "the line form from bytes is the general reading's, after what the buffer held");
    if (!doc.isObject())
        return;
    // texts that UTF-8 cannot carry (lone surrogates) are written as U+FFFD, so a written record
    // is compared with what it reads back as once written again
    const QByteArray written = Record::fromJson(doc.object()).toJsonText();
    const QJsonDocument again = fw::parseJsonData(written);
    fuzz::check(again.isObject(), "a written record is a JSON object");
    const Record stored = Record::fromJson(again.object());
    fuzz::check(stored.toJsonText() == written, "a written record reads back");
    const std::optional<Record> fastAgain = Record::fromJsonLine(written);
    fuzz::check(!fastAgain || *fastAgain == stored, "a written record reads back by line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray line = fuzz::bytes(data, size);
    QJsonParseError error{};
    const QJsonDocument doc = fw::parseJsonData(line, &error);
    std::array<JsonLineValue, kFuzzLineKeys.size()> values;
    if (scanJsonLineObject(line, kFuzzLineKeys, values.data())) {
        fuzz::check(error.error == QJsonParseError::NoError && doc.isObject(), "a line taken on is a JSON object");
        const QJsonObject o = doc.object();
        JsonLineTextBlocks texts(line);
        for (size_t i = 0; i < kFuzzLineKeys.size(); ++i)
            checkLineValue(values[i], o.value(QLatin1String(kFuzzLineKeys[i].data(), qsizetype(kFuzzLineKeys[i].size()))),
                           texts);
    }
    checkRecord<StreamItem>(line, doc);
    checkRecord<Movie>(line, doc);
    checkRecord<Series>(line, doc);
    return 0;
}
