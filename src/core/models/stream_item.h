#pragma once

#include "framework/cells.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavoro {

struct JsonLineValue;
class JsonLineTextBlocks;

// One live channel as the provider lists it.
struct StreamItem {
    qint64 streamId{0};
    QString name;
    std::optional<QString> streamIcon;
    std::optional<QString> epgChannelId;
    std::optional<QString> categoryId;
    std::optional<qint64> containerExtension;
    std::optional<QString> currentProgram;
    std::optional<qint64> added;
    std::optional<qint64> customSid;
    std::optional<qint64> tvArchive;
    std::optional<qint64> tvArchiveDuration;
    std::optional<QString> directUrl;

    static StreamItem fromJson(const QJsonObject &json);
    // The same read straight from one JSON line; nothing when the line must go through
    // QJsonDocument and fromJson.
    // With used, the line may go on after the object (see scanJsonLineObject); with texts, the
    // record's texts share the blocks of its list.
    static std::optional<StreamItem> fromJsonLine(QByteArrayView line, qsizetype *used = nullptr,
                                                  JsonLineTextBlocks *texts = nullptr);
    // The line form (appendJsonText) of a provider object written straight from its JSON text, in
    // one scan and without decoding its fields; false, with out untouched, when the object must go
    // through fromJson. category, when given, receives its "category_id" and "category_ids" values.
    static bool appendJsonTextOfLine(QByteArrayView object, QByteArray &out, JsonLineValue *category = nullptr);
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
    void appendJsonText(QByteArray &out) const;

    // This channel with the catch-up flags of another (used when variants merge).
    StreamItem withCatchupOf(const StreamItem &other) const;
    bool hasCatchup() const { return tvArchive.value_or(0) > 0; }

    bool operator==(const StreamItem &) const = default;
};

}  // namespace tavoro

// Fields are Qt values and std::optional of them; moving one in memory needs no constructor.
Q_DECLARE_TYPEINFO(tavoro::StreamItem, Q_RELOCATABLE_TYPE);

namespace tavoro {
// The asynchronous cells of whole StreamItem lists (catalogue, library, home, discovery) share this
// code, compiled once in stream_item.cpp instead of in every file that reads one of them.
extern template class fw::detail::ValueNode<fw::AsyncValue<QList<StreamItem>>>;
extern template class fw::detail::AsyncNodeBase<QList<StreamItem>>;
extern template class fw::detail::FutureNode<QList<StreamItem>, void>;
extern template class fw::detail::SingleProvider<fw::detail::FutureNode<QList<StreamItem>, void>>;
} // namespace tavoro
