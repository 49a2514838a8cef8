// One viewer profile's entries in a box that all profiles share (favourites, watch history,
// downloads): each box key is the profile id, "|" and the entry's own (inner) key.
#pragma once

#include "box_value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavoro {

class BoxFile;

class ProfileEntries {
public:
    struct Entry {
        QString innerKey;
        BoxValue value;
    };

    // False without a profile or when the box is not open; then reads find nothing and writes
    // do nothing.
    bool isAvailable() const { return m_file && !m_profileId.isEmpty(); }
    const QString &profileId() const { return m_profileId; }

    std::optional<BoxValue> get(const QString &innerKey) const;
    bool contains(const QString &innerKey) const;
    void put(const QString &innerKey, const BoxValue &value);
    void remove(const QString &innerKey);
    // The profile's entries in box key order.
    std::vector<Entry> entries() const;
    // Removes every entry of the profile, one at a time; the inner keys removed, in box key order.
    QStringList removeAll();

    // The box key of a profile's entry.
    static QString storeKey(const QString &profileId, const QString &innerKey);

private:
    friend class LocalStorage;
    ProfileEntries(BoxFile *file, const std::optional<QString> &profileId);

    BoxFile *m_file{nullptr};
    QString m_profileId;
    QString m_prefix;
};

} // namespace tavoro
