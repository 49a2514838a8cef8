#pragma once

#include "catalog_title_match_key.h"
#include "inline_optional_number.h"
#include "inline_optional_text.h"
#include "optional_text.h"
#include "framework/cells.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

struct JsonLineValue;
class JsonLineTextBlocks;

// The TMDB id a provider record carries under one of several keys, at the top or in "info".
std::optional<qint64> readProviderTmdbId(const QJsonObject &json);
// "backdrop_path" as providers send it: only a non-empty list counts.
std::optional<QString> readProviderBackdropList(const QJsonValue &value);

struct MovieChanges {
    std::optional<QString> backdrop{};
    std::optional<QString> streamIcon{};
    std::optional<CatalogTitleMatchKey> titleMatchKey{};
    std::optional<qint64> tmdbId{};
    std::optional<QString> year{};
};

// One entry of the provider's movie library. Fields a provider's list seldom fills are
// OptionalText: a list of a hundred thousand films keeps one pointer for each; the texts it
// mostly fills are InlineOptionalText, a QString's room instead of std::optional's, and the
// numbers InlineOptionalNumber, a number's room.
struct Movie {
    OptionalTitleMatchKey titleMatchKey;
    qint64 streamId{0};
    QString name;
    InlineOptionalText streamIcon;
    InlineOptionalDecimal rating;
    InlineOptionalText rating5based;
    InlineOptionalText added;
    InlineOptionalText categoryId;
    InlineOptionalText containerExtension;
    InlineOptionalText genre;
    OptionalText plot;
    OptionalText cast;
    OptionalText director;
    OptionalText releaseDate;
    InlineOptionalText year;
    OptionalText duration;
    OptionalText backdrop;
    InlineOptionalId tmdbId;
    OptionalText directUrl;

    static Movie fromJson(const QJsonObject &json);
    // The same read straight from one JSON line; nothing when the line must go through
    // QJsonDocument and fromJson (it is not plainly valid, or uses what this reader leaves out).
    // With used, the line may go on after the object (see scanJsonLineObject); with texts, the
    // record's texts share the blocks of its list.
    static std::optional<Movie> fromJsonLine(QByteArrayView line, qsizetype *used = nullptr,
                                             JsonLineTextBlocks *texts = nullptr);
    // The line form (appendJsonText) of a provider object written straight from its JSON text, in
    // one scan and without decoding its fields; false, with out untouched, when the object must go
    // through fromJson. category, when given, receives its "category_id" and "category_ids" values.
    static bool appendJsonTextOfLine(QByteArrayView object, QByteArray &out, JsonLineValue *category = nullptr);
    // Only the fields the discovery and home scans read.
    static Movie discoveryFields(const QJsonObject &json);
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
    // The same text added to the end of out.
    void appendJsonText(QByteArray &out) const;

    // A new year without a new match key drops the key: the key contains the year.
    Movie copyWith(const MovieChanges &changes) const;

    bool operator==(const Movie &) const = default;
};

}  // namespace tavoro

// Fields are Qt values, std::optional of them, OptionalText and the inline optionals; moving one in
// memory needs no constructor.
Q_DECLARE_TYPEINFO(tavoro::Movie, Q_RELOCATABLE_TYPE);

namespace tavoro {
// The asynchronous cells of whole Movie lists (catalogue, library, home, discovery) share this
// code, compiled once in movie.cpp instead of in every file that reads one of them.
extern template class fw::detail::ValueNode<fw::AsyncValue<QList<Movie>>>;
extern template class fw::detail::AsyncNodeBase<QList<Movie>>;
extern template class fw::detail::FutureNode<QList<Movie>, void>;
extern template class fw::detail::SingleProvider<fw::detail::FutureNode<QList<Movie>, void>>;
} // namespace tavoro
