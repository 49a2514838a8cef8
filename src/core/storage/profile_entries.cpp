/*
 * Gives one profile a view of a shared box by putting its prefix before each inner key and taking
 * it off again in the results. Single reads and writes go straight to the prefixed key, while
 * listing and clearing scan all keys of the box. Each operation first checks isAvailable, so a
 * view without a box or profile is harmless.
 */
#include "profile_entries.h"

#include "box_file.h"

namespace tavoro {

// The prefix is built from m_profileId, so that member must stay declared before m_prefix. No
// profile gives an empty id, which isAvailable rejects.
ProfileEntries::ProfileEntries(BoxFile *file, const std::optional<QString> &profileId)
    : m_file(file), m_profileId(profileId.value_or(QString())), m_prefix(storeKey(m_profileId, QString()))
{
}

QString ProfileEntries::storeKey(const QString &profileId, const QString &innerKey)
{
    return profileId + QLatin1Char('|') + innerKey;
}

std::optional<BoxValue> ProfileEntries::get(const QString &innerKey) const
{
    if (!isAvailable())
        return std::nullopt;
    return m_file->get(m_prefix + innerKey);
}

bool ProfileEntries::contains(const QString &innerKey) const
{
    return isAvailable() && m_file->contains(m_prefix + innerKey);
}

void ProfileEntries::put(const QString &innerKey, const BoxValue &value)
{
    if (isAvailable())
        m_file->put(m_prefix + innerKey, value);
}

void ProfileEntries::remove(const QString &innerKey)
{
    if (isAvailable())
        m_file->remove(m_prefix + innerKey);
}

std::vector<ProfileEntries::Entry> ProfileEntries::entries() const
{
    std::vector<Entry> out;
    if (!isAvailable())
        return out;
    for (const BoxKey &key : m_file->keys()) {
        // The prefix ends in "|", so profile 7 matches 7|a but not 70|a. Keys that are not text
        // belong to no profile.
        if (!key.isText() || !key.text().startsWith(m_prefix))
            continue;
        if (auto value = m_file->get(key))
            out.push_back({key.text().mid(m_prefix.size()), std::move(*value)});
    }
    return out;
}

QStringList ProfileEntries::removeAll()
{
    QStringList removed;
    if (!isAvailable())
        return removed;
    for (const BoxKey &key : m_file->keys()) {
        if (!key.isText() || !key.text().startsWith(m_prefix))
            continue;
        m_file->remove(key);
        // Cuts the prefix off again: 7|a is returned as a.
        removed.append(key.text().mid(m_prefix.size()));
    }
    return removed;
}

} // namespace tavoro
