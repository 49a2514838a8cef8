#include "json_line_text_blocks.h"

#include "framework/huge_pages.h"
#include "json_line_fields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavoro {

namespace {

constexpr qsizetype kTextBlocksFirstUnits = 2 * 1024;
constexpr size_t kTextBlocksHugePage = 2 * 1024 * 1024;
// A block this large is one whole huge page instead.
constexpr qsizetype kTextBlocksHugeFromUnits = kTextBlocksHugePage / sizeof(char16_t) / 2;
constexpr qsizetype kTextBlocksMostUnits = kTextBlocksHugePage / sizeof(char16_t);
// Longer texts get their own allocation: they would leave much of a block unused.
constexpr qsizetype kTextBlocksLongestText = kTextBlocksMostUnits / 16;

// A block that is exactly one huge page, laid out as Qt lays out a QString's allocation (which
// frees it with free()). Placed anywhere else, up to half of it would be filled page by page.
QString::DataPointer textBlocksHugeBlock()
{
    void *memory = std::aligned_alloc(kTextBlocksHugePage, kTextBlocksHugePage);
    if (!memory)
        return {};
    // before the first write, or the first page is already a small one
    fw::adviseHugePagesFor(memory, static_cast<char *>(memory) + kTextBlocksHugePage);
    auto *header = static_cast<QTypedArrayData<char16_t> *>(memory);
    header->ref_.storeRelaxed(1);
    header->flags = {};
    char16_t *data = QTypedArrayData<char16_t>::dataStart(header, alignof(QTypedArrayData<char16_t>::AlignmentDummy));
    header->alloc = qsizetype((static_cast<char *>(memory) + kTextBlocksHugePage - reinterpret_cast<char *>(data))
                              / sizeof(char16_t));
    return QString::DataPointer(header, data);
}

}  // namespace

JsonLineTextBlocks::JsonLineTextBlocks(QByteArrayView source, bool hugePages)
    : m_hugePages(hugePages)
    , m_sourceBegin(source.data())
    , m_sourceEnd(source.data() + source.size())
{
}

JsonLineTextBlocks::JsonLineTextBlocks(qint64 sourceBytes)
    : m_streamBytes(std::max<qint64>(sourceBytes, 0))
{
}

QString JsonLineTextBlocks::string(const JsonLineValue &value)
{
    if (value.kind != JsonLineValue::Kind::String || value.size == 0
        || (value.plainAscii && value.size <= kJsonLineSharedTextBytes) || value.size > kTextBlocksLongestText)
        return value.string();
    // never more UTF-16 units than bytes, and one more for the terminating zero QString keeps
    const qsizetype need = value.size + 1;
    if (m_end - m_next < need)
        startBlock(value, need);
    char16_t *const text = m_next;
    char16_t *const end = value.decodeString(text);
    *end = u'\0';
    m_next = end + 1;
    QString::DataPointer view = m_block;
    view.ptr = text;
    view.size = end - text;
    return QString(std::move(view));
}

QString JsonLineTextBlocks::repeatedString(const JsonLineValue &value)
{
    if (value.kind != JsonLineValue::Kind::String || value.size == 0 || value.size >= kRepeatedKeyBytes
        || (value.plainAscii && value.size <= kJsonLineSharedTextBytes))
        return string(value);
    RepeatedSlot &slot = repeatedSlot('s', value.begin, value.size);
    if (slot.text.isNull())
        slot.text = string(value);
    return slot.text;
}

std::optional<QString> JsonLineTextBlocks::repeatedText(const JsonLineValue &value)
{
    if (value.kind == JsonLineValue::Kind::String)
        return repeatedString(value);
    if (!value.isNumber())
        return value.text(this);
    // a number's text is made from its value, so the value (with its kind) picks it
    char bits[sizeof(qint64)];
    if (value.kind == JsonLineValue::Kind::Integer)
        std::memcpy(bits, &value.integer, sizeof bits);
    else
        std::memcpy(bits, &value.number, sizeof bits);
    RepeatedSlot &slot = repeatedSlot(value.kind == JsonLineValue::Kind::Integer ? 'i' : 'd', bits, sizeof bits);
    if (slot.text.isNull())
        slot.text = *value.text(this);
    return slot.text;
}

JsonLineTextBlocks::RepeatedSlot &JsonLineTextBlocks::repeatedSlot(char tag, const char *bytes, qsizetype size)
{
    if (!m_repeated)
        m_repeated = std::make_unique<std::array<RepeatedSlot, kRepeatedSlots>>();
    quint32 hash = (2166136261u ^ static_cast<unsigned char>(tag)) * 16777619u;
    for (qsizetype i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
    RepeatedSlot &slot = (*m_repeated)[(hash ^ (hash >> 15)) % kRepeatedSlots];
    if (slot.size == size + 1 && slot.key[0] == tag && std::memcmp(slot.key + 1, bytes, size_t(size)) == 0)
        return slot;
    // another text had the slot: it is replaced
    slot.text = QString();
    slot.size = size + 1;
    slot.key[0] = tag;
    std::memcpy(slot.key + 1, bytes, size_t(size));
    return slot;
}

void JsonLineTextBlocks::startBlock(const JsonLineValue &value, qsizetype need)
{
    // the texts still to come lie in the source's remaining bytes, each with its quotes
    qsizetype left = need;
    qsizetype read = 0;
    if (m_streamBytes >= 0) {
        if (m_lineBegin && value.begin >= m_lineBegin) {
            read = qsizetype(std::min<qint64>(m_lineOffset + (value.begin - m_lineBegin), m_streamBytes));
            left = std::max(need, qsizetype(m_streamBytes - read));
        }
    } else if (value.begin >= m_sourceBegin && value.begin < m_sourceEnd) {
        left = m_sourceEnd - value.begin;
        read = value.begin - m_sourceBegin;
    }
    if (m_block.d)
        m_unitsBefore += m_next - m_block.data();
    qsizetype units = kTextBlocksFirstUnits;
    // the rest at the rate of the texts so far, with a tenth to spare
    if (m_unitsBefore > 0 && read > 0)
        units = qsizetype(double(m_unitsBefore) / double(read) * double(left) * 1.1);
    units = std::max(std::min({std::max(units, kTextBlocksFirstUnits), kTextBlocksMostUnits, left}), need);
    m_block = m_hugePages && units >= kTextBlocksHugeFromUnits
                  ? textBlocksHugeBlock()
                  : QString::DataPointer(QTypedArrayData<char16_t>::allocate(units, QArrayData::KeepSize));
    Q_CHECK_PTR(m_block.data());
    m_next = m_block.data();
    m_end = m_next + m_block.constAllocatedCapacity();
}

}  // namespace tavoro
