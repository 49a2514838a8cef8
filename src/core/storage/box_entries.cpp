/*
 * Forwards each call unchanged to a BoxFile that it points to but does not own, so that BoxFile
 * must outlive this object and still be open, or the call ends in its BoxError.
 */
#include "box_entries.h"

#include "box_file.h"

namespace tavoro {

std::optional<BoxValue> BoxEntries::get(const BoxKey &key) const
{
    return m_file->get(key);
}

bool BoxEntries::contains(const BoxKey &key) const
{
    return m_file->contains(key);
}

qsizetype BoxEntries::length() const
{
    return m_file->length();
}

std::vector<BoxKey> BoxEntries::keys() const
{
    return m_file->keys();
}

void BoxEntries::put(const BoxKey &key, const BoxValue &value)
{
    m_file->put(key, value);
}

void BoxEntries::putAll(const std::vector<std::pair<BoxKey, BoxValue>> &entries)
{
    m_file->putAll(entries);
}

void BoxEntries::remove(const BoxKey &key)
{
    m_file->remove(key);
}

void BoxEntries::removeAll(const std::vector<BoxKey> &keys)
{
    m_file->removeAll(keys);
}

void BoxEntries::clear()
{
    m_file->clear();
}

void BoxEntries::compact()
{
    m_file->compact();
}

} // namespace tavoro
