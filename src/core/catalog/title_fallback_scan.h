#pragma once

// Candidate positions for a title key among the comparison keys of one catalogue list, found
// by shared words, exact short keys and near-length containment instead of a full comparison.

#include "title_key_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace tavoro {

class TitleFallbackScan {
public:
    static constexpr int kMinContainedLength = TitleKeyTable::kMinContainedLength;

    // Keys already normalised for comparison, in catalogue order.
    explicit TitleFallbackScan(QStringList keys) : m_keys(std::move(keys)) {}
    // Over a table already built for the same keys.
    explicit TitleFallbackScan(std::shared_ptr<const TitleKeyTable> table) : m_table(std::move(table)) {}

    // Ascending positions, each once. Tables are built on first need; not thread-safe.
    QList<int> candidatesFor(const QString &query);

    // Shorter one at least 14 long, contained in the longer one, lengths within 0.9.
    static bool _contained(QStringView a, QStringView b);
    // Distinct tokens of at least 2 characters, split at single spaces, in first-seen order.
    static QStringList _wordsOf(QStringView text);
    // Whether a key is a candidate for a query, given both texts, their distinct word counts
    // and how many words they share.
    static bool _isCandidate(QStringView query, qsizetype queryWords, QStringView key, qsizetype keyWords,
                             qsizetype sharedWords);

private:
    QStringList m_keys;
    std::shared_ptr<const TitleKeyTable> m_table;
    std::vector<QStringView> m_queryWords;
    std::vector<int> m_queryIds;
};

}  // namespace tavoro
