// Turning a broadcaster (a brand and the market it holds rights in) into feeds: groups of the
// playlist's live channels of that brand, one per sub-channel, limited to the market. Also the
// market-to-languages table and the viewer-language ordering of markets. Pure functions.
#pragma once

#include "core/models/stream_item.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

// A group of live channels that carry the same programme: one choice of the feed picker.
struct BroadcasterFeed {
    QString brand;
    QString label;
    std::optional<int> number;
    QList<StreamItem> streams; // never empty; channels with catch-up first for broadcaster feeds

    const StreamItem &primary() const { return streams.front(); }
    BroadcasterFeed withStreams(QList<StreamItem> kept) const { return {brand, label, number, std::move(kept)}; }
    bool operator==(const BroadcasterFeed &) const = default;
};

using SportsCategoryNames = QHash<QString, QString>;

// The normalised texts of a channel list, index by index: the brand match key and the comparison
// form of the cleaned title (whose words competition and event searches read). Computed once per
// catalogue; implicitly shared lists, safe to read from any thread.
struct SportsChannelTexts {
    QStringList matchKeys;
    QStringList foldedKeys;
    QStringList comparisonTitles;
};
SportsChannelTexts computeSportsChannelTexts(const QStringList &titles);

// The keys of one channel list that broadcaster matching reads, each computed once however many
// broadcasters ask: brand keys up front, market tags when a channel is first looked at. One
// thread only (the job that built it).
class SportsChannelKeys {
public:
    SportsChannelKeys(QList<StreamItem> channels, SportsCategoryNames categoryNames);
    // With the texts computed before (same channels, same order).
    SportsChannelKeys(QList<StreamItem> channels, SportsCategoryNames categoryNames, const SportsChannelTexts &texts);
    ~SportsChannelKeys();
    SportsChannelKeys(const SportsChannelKeys &) = delete;
    SportsChannelKeys &operator=(const SportsChannelKeys &) = delete;

    const QList<StreamItem> &channels() const { return m_channels; }
    const SportsCategoryNames &categoryNames() const { return m_categoryNames; }
    // Positions, in catalogue order, of the channels that may be feeds of the brand key: the
    // ones whose folded key equals it or whose first word is its first word.
    QList<qsizetype> brandCandidates(const QString &brandMatchKey) const;
    const QString &matchKey(qsizetype at) const;

    bool isNotElsewhere(qsizetype at, const QString &scope) const;
    bool isStrictlyInMarket(qsizetype at, const QString &scope) const;

    // How many channels had their market tags read (tests: once each at most).
    int tagReads() const { return m_tagReads; }

private:
    struct Tags;
    const Tags &tagsAt(qsizetype at) const;
    const QStringList &categoryCountries(const QString &categoryName) const;

    QList<StreamItem> m_channels;
    SportsCategoryNames m_categoryNames;
    QStringList m_matchKeys;
    QHash<QString, QList<qsizetype>> m_byFolded;
    QHash<QString, QList<qsizetype>> m_byFirstWord;
    mutable std::vector<std::unique_ptr<Tags>> m_tags;
    mutable QHash<QString, QStringList> m_categoryCountries;
    mutable int m_tagReads{0};
};

// The feeds of one broadcaster. strict: the fixtures came from another market than the
// playlist's; only channels plainly of the scope's market count then, and nothing without a scope.
QList<BroadcasterFeed> resolveBroadcasterFeeds(const QString &brand, const SportsChannelKeys &keys,
                                               const std::optional<QString> &scope, bool strict = false);
// The same over a channel list of its own (keys computed for this call only).
QList<BroadcasterFeed> resolveBroadcasterFeeds(const QString &brand, const SportsCategoryNames &categoryNames,
                                               const QList<StreamItem> &channels, const std::optional<QString> &scope,
                                               bool strict = false);

bool marketSpeaks(const QString &market, const QString &language);
// The first market that speaks the language moves to the front, unless the first already does.
QStringList leadWithViewerLanguage(const QStringList &markets, const std::optional<QString> &language);

} // namespace tavoro
