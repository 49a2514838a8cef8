#pragma once

// The texts of one list's records, decoded into a few large blocks instead of an allocation each.
// Every text is a QString sharing its block, read-only until changed (then copied, as any shared
// QString is). A list of a hundred thousand records otherwise makes several small allocations per
// record, and filling that much fresh memory page by page costs more than reading the list.

#include <QByteArrayView>
#include <QString>

namespace tavoro {

struct JsonLineValue;

class JsonLineTextBlocks {
public:
    // source: the text the values are read from; its size bounds what their texts can need, so a
    // short list never gets a large block. A text kept after its list is gone keeps its block (at
    // most 2 MB) alive.
    explicit JsonLineTextBlocks(QByteArrayView source);
    JsonLineTextBlocks(const JsonLineTextBlocks &) = delete;
    JsonLineTextBlocks &operator=(const JsonLineTextBlocks &) = delete;

    // The same text as value.string().
    QString string(const JsonLineValue &value);

private:
    void startBlock(const JsonLineValue &value, qsizetype need);

    const char *m_sourceBegin;
    const char *m_sourceEnd;
    QString::DataPointer m_block;
    char16_t *m_next{nullptr};
    char16_t *m_end{nullptr};
    // units handed out from earlier blocks, for sizing the next one
    qsizetype m_unitsBefore{0};
};

}  // namespace tavoro
