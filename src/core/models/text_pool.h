#pragma once

// Copies of many short texts kept for long (an index's titles) packed into a few shared blocks.
// Each copy is a QString sharing its block, read-only until changed (then copied, as any shared
// QString is); a block lives as long as any copy in it. A copy of its own would cost a header and
// malloc's rounding besides its characters: about half again a 20-letter title.

#include <QString>
#include <QtGlobal>

namespace tavoro {

class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool &) = delete;
    TextPool &operator=(const TextPool &) = delete;

    // The same text; an empty or long one is handed back as it is.
    QString copy(const QString &text);
    // Lets go of the block being filled: the copies keep their blocks.
    void release();

private:
    QString::DataPointer m_block;
    char16_t *m_next{nullptr};
    char16_t *m_end{nullptr};
};

} // namespace tavoro
