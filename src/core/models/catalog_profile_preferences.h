#pragma once

// The viewer's catalogue languages, audio, subtitle and quality choices and the raw-sources
// flag. Its JSON text goes to the catalogue workers and into catalogue signatures.

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QVariant>

namespace tavoro {

enum class CatalogAudioPreference { automatic, originalLanguage, profileLanguage, dubbedIfAvailable };
enum class CatalogSubtitlePreference { none, profileLanguage, english, automatic };
enum class CatalogQualityPreference { automatic, best, hdMax, dataSaver };

QString storageWord(CatalogAudioPreference v);
QString storageWord(CatalogSubtitlePreference v);
QString storageWord(CatalogQualityPreference v);

// Any stored value, as trimmed text, matched exactly against the storage words; else automatic.
CatalogAudioPreference catalogAudioPreferenceFromStorage(const QVariant &stored);
CatalogSubtitlePreference catalogSubtitlePreferenceFromStorage(const QVariant &stored);
CatalogQualityPreference catalogQualityPreferenceFromStorage(const QVariant &stored);

struct CatalogProfilePreferences {
    QStringList preferredLanguages{QStringLiteral("en-US")};
    CatalogAudioPreference audioPreference{CatalogAudioPreference::automatic};
    CatalogSubtitlePreference subtitlePreference{CatalogSubtitlePreference::automatic};
    CatalogQualityPreference qualityPreference{CatalogQualityPreference::automatic};
    bool showRawIptvSources{false};

    static CatalogProfilePreferences fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // Keys in their fixed order; this text enters catalogue stamps.
    QByteArray toJsonText() const;

    bool operator==(const CatalogProfilePreferences &) const = default;
};

size_t qHash(const CatalogProfilePreferences &p, size_t seed = 0);

}  // namespace tavoro
