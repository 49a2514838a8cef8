#pragma once

// Candidate positions for a title key among the comparison keys of one catalogue list, found
// by shared words, exact short keys and near-length containment instead of a full comparison.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace tavoro {

class TitleFallbackScan {
public:
    static constexpr int kMinContainedLength = 14;

    // Keys already normalised for comparison, in catalogue order.
    explicit TitleFallbackScan(QStringList keys) : m_keys(std::move(keys)) {}

    // Ascending positions, each once. Tables are built on first need; not thread-safe.
    QList<int> candidatesFor(const QString &query);

    // Shorter one at least 14 long, contained in the longer one, lengths within 0.9.
    static bool _contained(QStringView a, QStringView b);
    // Distinct tokens of at least 2 characters, split at single spaces, in first-seen order.
    static QStringList _wordsOf(QStringView text);
    // One bit per hashed pair of adjacent characters.
    static quint64 _bigramMask(QStringView text);

private:
    void buildKeysIndex();
    void buildWordIndex();
    void buildLengthIndex();

    QStringList m_keys;
    std::optional<QHash<QString, QList<int>>> m_keysIndex;
    std::optional<QHash<QString, QList<int>>> m_wordIndex;
    QList<int> m_wordCounts;
    // Word hits of the running query, reset after each.
    std::vector<int> m_hits;
    std::optional<QHash<int, QList<int>>> m_lengthIndex;
    // Per length, the pair masks of the keys in _lengthIndex order.
    QHash<int, std::vector<quint64>> m_bigramMasks;
};

}  // namespace tavoro
