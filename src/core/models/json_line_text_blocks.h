#pragma once

// The texts of one list's records, decoded into a few large blocks instead of an allocation each.
// Every text is a QString sharing its block, read-only until changed (then copied, as any shared
// QString is). A list of a hundred thousand records otherwise makes several small allocations per
// record, and filling that much fresh memory page by page costs more than reading the list.

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <optional>

namespace tavoro {

struct JsonLineValue;

class JsonLineTextBlocks {
public:
    // source: the text the values are read from; its size bounds what their texts can need, so a
    // short list never gets a large block. A text kept after its list is gone keeps its block (at
    // most 2 MB) alive.
    // Blocks of a huge page's size are huge pages unless hugePages is false: a list that is
    // kept (not dropped when a build ends) would keep the unused end of its last huge page.
    explicit JsonLineTextBlocks(QByteArrayView source, bool hugePages = true);
    // For a source read a piece at a time (a file of sourceBytes read in blocks): before each
    // line's values are read, atLine tells where that line begins in memory and in the source.
    explicit JsonLineTextBlocks(qint64 sourceBytes);
    void atLine(const char *begin, qint64 sourceOffset)
    {
        m_lineBegin = begin;
        m_lineOffset = sourceOffset;
    }
    JsonLineTextBlocks(const JsonLineTextBlocks &) = delete;
    JsonLineTextBlocks &operator=(const JsonLineTextBlocks &) = delete;

    // The same text as value.string().
    QString string(const JsonLineValue &value);
    // The same, for a field whose few values recur all through a list (a film's genres): a text
    // met lately is handed out again, sharing its room instead of taking another.
    QString repeatedString(const JsonLineValue &value);
    // The same as value.text(this), a recurring number's text shared too.
    std::optional<QString> repeatedText(const JsonLineValue &value);

private:
    static constexpr qsizetype kRepeatedKeyBytes = 48;
    static constexpr size_t kRepeatedSlots = 128;
    // one recent text by its key: a kind's letter and the JSON bytes (or a number's value), which
    // give that text alone
    struct RepeatedSlot {
        QString text;
        qsizetype size{0};
        char key[kRepeatedKeyBytes];
    };
    // The slot of the key, emptied (a null text) when it held another one.
    RepeatedSlot &repeatedSlot(char tag, const char *bytes, qsizetype size);

    void startBlock(const JsonLineValue &value, qsizetype need);

    bool m_hugePages{true};
    const char *m_sourceBegin{nullptr};
    const char *m_sourceEnd{nullptr};
    // the source read in pieces: its size (else -1) and where the current line begins
    qint64 m_streamBytes{-1};
    const char *m_lineBegin{nullptr};
    qint64 m_lineOffset{0};
    QString::DataPointer m_block;
    char16_t *m_next{nullptr};
    char16_t *m_end{nullptr};
    // units handed out from earlier blocks, for sizing the next one
    qsizetype m_unitsBefore{0};
    std::unique_ptr<std::array<RepeatedSlot, kRepeatedSlots>> m_repeated;
};

}  // namespace tavoro
