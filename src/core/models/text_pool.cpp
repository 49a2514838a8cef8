#include "text_pool.h"

#include <algorithm>
#include <cstring>

namespace tavoro {

namespace {

// 64 KB a block: a pool's unused end stays small beside what it holds
constexpr qsizetype kTextPoolBlockUnits = 32 * 1024;
// a longer text would leave much of a block unused
constexpr qsizetype kTextPoolLongestText = 1024;

} // namespace

QString TextPool::copy(const QString &text)
{
    const qsizetype size = text.size();
    if (size == 0 || size > kTextPoolLongestText)
        return text;
    // one more for the terminating zero QString keeps
    if (m_end - m_next < size + 1) {
        m_block = QString::DataPointer(QTypedArrayData<char16_t>::allocate(kTextPoolBlockUnits, QArrayData::KeepSize));
        Q_CHECK_PTR(m_block.data());
        m_next = m_block.data();
        m_end = m_next + m_block.constAllocatedCapacity();
    }
    char16_t *const at = m_next;
    std::memcpy(at, text.utf16(), size_t(size) * sizeof(char16_t));
    at[size] = u'\0';
    m_next = at + size + 1;
    QString::DataPointer view = m_block;
    view.ptr = at;
    view.size = size;
    return QString(std::move(view));
}

void TextPool::release()
{
    m_block = {};
    m_next = nullptr;
    m_end = nullptr;
}

} // namespace tavoro
