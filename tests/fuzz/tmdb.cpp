// TMDB search and detail answers: films and shows read leniently and written back unchanged.

#include "core/models/tmdb_title.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

namespace {

template<typename Record>
void readTmdbRecord(const QJsonObject &o)
{
    const std::optional<Record> record = Record::fromJson(o);
    if (!record)
        return;
    record->posterUrl();
    fuzz::check(Record::fromJson(record->toJson()) == record, "a written record reads back");
    // lone surrogates are written as U+FFFD: writing again changes nothing
    const QByteArray written = record->toJsonText();
    const QJsonDocument doc = QJsonDocument::fromJson(written);
    const auto stored = doc.isObject() ? Record::fromJson(doc.object()) : std::nullopt;
    fuzz::check(stored && stored->toJsonText() == written, "a written text reads back");
}

void readTmdbObject(const QJsonObject &o)
{
    readTmdbRecord<TmdbMovie>(o);
    readTmdbRecord<TmdbShow>(o);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (!doc.isObject())
        return 0;
    readTmdbObject(doc.object());
    // search answers carry their records under "results"
    for (const QJsonValue &v : doc.object().value(QStringLiteral("results")).toArray())
        readTmdbObject(v.toObject());
    return 0;
}
