#pragma once

#include "catalog_title_match_key.h"
#include "framework/cells.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

struct JsonLineValue;
class JsonLineTextBlocks;

struct SeriesChanges {
    std::optional<QString> backdrop{};
    std::optional<QString> cover{};
    std::optional<CatalogTitleMatchKey> titleMatchKey{};
    std::optional<qint64> tmdbId{};
};

// One entry of the provider's series library; the rating stays text.
struct Series {
    std::optional<CatalogTitleMatchKey> titleMatchKey;
    qint64 seriesId{0};
    QString name;
    std::optional<QString> cover;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<QString> rating;
    std::optional<QString> categoryId;
    std::optional<QString> backdrop;
    std::optional<QString> year;
    std::optional<qint64> tmdbId;
    std::optional<QString> lastModified;

    static Series fromJson(const QJsonObject &json);
    // The same read straight from one JSON line; nothing when the line must go through
    // QJsonDocument and fromJson.
    // With used, the line may go on after the object (see scanJsonLineObject); with texts, the
    // record's texts share the blocks of its list.
    static std::optional<Series> fromJsonLine(QByteArrayView line, qsizetype *used = nullptr,
                                              JsonLineTextBlocks *texts = nullptr);
    // The line form (appendJsonText) of a provider object written straight from its JSON text, in
    // one scan and without decoding its fields; false, with out untouched, when the object must go
    // through fromJson. category, when given, receives its "category_id" and "category_ids" values.
    static bool appendJsonTextOfLine(QByteArrayView object, QByteArray &out, JsonLineValue *category = nullptr);
    static Series discoveryFields(const QJsonObject &json);
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
    void appendJsonText(QByteArray &out) const;
    Series copyWith(const SeriesChanges &changes) const;

    bool operator==(const Series &) const = default;
};

}  // namespace tavoro

// Fields are Qt values and std::optional of them; moving one in memory needs no constructor.
Q_DECLARE_TYPEINFO(tavoro::Series, Q_RELOCATABLE_TYPE);

namespace tavoro {
// The asynchronous cells of whole Series lists (catalogue, library, home, discovery) share this
// code, compiled once in series.cpp instead of in every file that reads one of them.
extern template class fw::detail::ValueNode<fw::AsyncValue<QList<Series>>>;
extern template class fw::detail::AsyncNodeBase<QList<Series>>;
extern template class fw::detail::FutureNode<QList<Series>, void>;
extern template class fw::detail::SingleProvider<fw::detail::FutureNode<QList<Series>, void>>;
} // namespace tavoro
