#pragma once

#include "inline_optional_text.h"

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace tavoro {

struct NormalizedTitle;
struct NormalizedTitleText;

// The normalised title and year by which outside titles are matched to a catalogue title.
// Stored as the array [1, key, year-or-null].
struct CatalogTitleMatchKey {
    QString key;
    InlineOptionalText year;

    CatalogTitleMatchKey() = default;
    CatalogTitleMatchKey(QString key, const std::optional<QString> &year) : key(std::move(key)), year(year) {}

    // Key of the clean title; year from the title, else the fallback text as given.
    static CatalogTitleMatchKey build(QStringView providerTitle, const std::optional<QString> &fallbackYear);
    // The same from normalizeVodTitle of the provider title, when the caller has it already.
    static CatalogTitleMatchKey fromNormalizedTitle(const NormalizedTitle &normalized,
                                                    const std::optional<QString> &fallbackYear);
    static CatalogTitleMatchKey fromNormalizedTitle(const NormalizedTitleText &normalized,
                                                    const std::optional<QString> &fallbackYear);

    QJsonValue toJson() const;
    static std::optional<CatalogTitleMatchKey> fromJson(const QJsonValue &value);

    bool operator==(const CatalogTitleMatchKey &) const = default;
};

// A match key that may be absent, in the key's own room (std::optional spends 8 bytes more on
// each of a 100k-film list's records): absent is a key text of size -1, which no QString has.
// Reads like a const std::optional<CatalogTitleMatchKey>.
class OptionalTitleMatchKey {
public:
    OptionalTitleMatchKey() : m_key(absentKey()) {}
    OptionalTitleMatchKey(std::nullopt_t) : OptionalTitleMatchKey() {}
    OptionalTitleMatchKey(const CatalogTitleMatchKey &key) : m_key(key) {}
    OptionalTitleMatchKey(CatalogTitleMatchKey &&key) : m_key(std::move(key)) {}
    OptionalTitleMatchKey(const std::optional<CatalogTitleMatchKey> &key) : m_key(key ? *key : absentKey()) {}
    OptionalTitleMatchKey(std::optional<CatalogTitleMatchKey> &&key) : m_key(key ? std::move(*key) : absentKey()) {}

    bool has_value() const { return m_key.key.size() >= 0; }
    explicit operator bool() const { return has_value(); }
    const CatalogTitleMatchKey &operator*() const { return m_key; }
    const CatalogTitleMatchKey *operator->() const { return &m_key; }
    const CatalogTitleMatchKey &value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return m_key;
    }
    void reset() { m_key = absentKey(); }

    std::optional<CatalogTitleMatchKey> toOptional() const
    {
        return has_value() ? std::optional<CatalogTitleMatchKey>(m_key) : std::nullopt;
    }
    operator std::optional<CatalogTitleMatchKey>() const { return toOptional(); }

    friend bool operator==(const OptionalTitleMatchKey &a, const OptionalTitleMatchKey &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_key == b.m_key);
    }
    friend bool operator==(const OptionalTitleMatchKey &a, std::nullopt_t) { return !a.has_value(); }

private:
    // no block and no data; only this class reads its size
    static CatalogTitleMatchKey absentKey()
    {
        CatalogTitleMatchKey key;
        key.key = QString(QString::DataPointer(nullptr, nullptr, -1));
        return key;
    }
    CatalogTitleMatchKey m_key;
};

}  // namespace tavoro
