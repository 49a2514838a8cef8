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

    quint32 intern(QStringView text);
    // The text of a number; valid for the life of the pool.
    QStringView view(quint32 id) const { return m_views[id]; }
    quint32 size() const { return quint32(m_views.size()); }

private:
    QStringView store(QStringView text);
    void grow();

    std::vector<QStringView> m_views;
    std::vector<size_t> m_hashes;
    // Open addressing; a slot holds a number, 0 meaning free (the empty text is never hashed).
    std::vector<quint32> m_slots;
    std::vector<std::unique_ptr<char16_t[]>> m_chunks;
    char16_t *m_free{nullptr};
    qsizetype m_freeLeft{0};
};

}  // namespace tavoro
