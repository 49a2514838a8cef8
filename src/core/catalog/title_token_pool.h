#pragma once

// Texts of one grouping run (keys, words, bucket keys) stored once each and named by a small
// number, so that equal texts are equal numbers and comparing them costs nothing.

#include <QStringView>

#include <memory>
#include <vector>

namespace tavoro {

class TitleTokenPool {
public:
    // Number 0 always stands for the empty text.
    static constexpr quint32 kEmpty = 0;

    TitleTokenPool();
    TitleTokenPool(const TitleTokenPool &) = delete;
    TitleTokenPool &operator=(const TitleTokenPool &) = delete;

    // Room for this many texts without growing the table.
    void reserve(qsizetype texts);
    quint32 intern(QStringView text);
    // The number a text is filed under, which may be worked out ahead (on another thread).
    static quint32 hashOf(QStringView text);
    // Work ahead of interning a text of this hash, a few texts before it, so that its lookup
    // finds the table in the cache: step 0 loads the text's first slot, step 1 (later) the entry
    // that slot names, step 2 (later still) that entry's text. Only hints: a wrong hash or a
    // table that grows in between makes them miss, never changes a result. From step 1 on, the
    // number in that slot if its hash is this one, else kEmpty.
    quint32 prefetch(quint32 hash, int step) const;
    // For a text that outlives the pool (a piece of a pooled text, a static text): kept by
    // reference, not copied.
    quint32 internLasting(QStringView text);
    // The text of a number; valid for the life of the pool.
    QStringView view(quint32 id) const { return m_views[id]; }
    quint32 size() const { return quint32(m_views.size()); }

private:
    quint32 internAs(QStringView text, bool copy);
    QStringView store(QStringView text);
    void rehash(size_t slotCount);
    quint32 find(QStringView text, quint32 hash, size_t &at) const;
    quint32 add(QStringView stored, quint32 hash, size_t at);

    std::vector<QStringView> m_views;
    // Open addressing; a slot holds the text's hash (high half) and number (low half), 0 meaning
    // free (the empty text is never hashed, so no number is 0).
    std::vector<quint64> m_slots;
    std::vector<std::unique_ptr<char16_t[]>> m_chunks;
    char16_t *m_free{nullptr};
    qsizetype m_freeLeft{0};
};

}  // namespace tavoro
