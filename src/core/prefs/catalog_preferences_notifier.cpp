/*
 * Reads the catalogue preferences out of LocalStorage into one struct and publishes that struct
 * through a notifier cell. Free functions do the storage work. The notifier's setters call them,
 * then rebuild the state by reading storage again, so listeners see what a later launch would read
 * and not the raw argument. Each setter hands over to pushActivePreferences last, once storage and
 * state agree. Changing the languages also invalidates the metadata language cell, which takes its
 * value from the same stored key.
 */
#include "catalog_preferences_notifier.h"

#include "core/models/catalog_language.h"
#include "core/storage/local_storage.h"
#include "core/storage/preference_keys.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavoro {

// Reading ends in a usable struct even when a std::exception is thrown part way: the catch block
// starts again from defaults and fills in the language list.
CatalogProfilePreferences getCatalogProfilePreferences(const LocalStorage &storage, const QStringList &preferredLocales)
{
    CatalogProfilePreferences p;
    try {
        const auto languages = storage.readPreference(prefkeys::catalogPreferredLanguages);
        // An absent key and an unreadable value differ: with no key the list is the single derived
        // metadata language, while a stored value that is not text goes to the normaliser as JSON
        // null.
        if (!languages) {
            p.preferredLanguages = {getTmdbContentLanguage(storage, preferredLocales)};
        } else if (auto text = languages->toText()) {
            // The text is passed on undecoded, as one JSON string value, so turning ["fr-FR"] back
            // into a list is the normaliser's work.
            p.preferredLanguages = normalizeCatalogPreferredLanguages(QJsonValue(*text));
        } else {
            p.preferredLanguages = normalizeCatalogPreferredLanguages(QJsonValue());
        }
        // Absent and non-text values both become an invalid QVariant, so the three converters
        // below meet a single form of "nothing stored".
        auto word = [&storage](const QString &key) {
            const auto v = storage.readPreference(key);
            const auto t = v ? v->toText() : std::nullopt;
            return t ? QVariant(*t) : QVariant();
        };
        p.audioPreference = catalogAudioPreferenceFromStorage(word(prefkeys::catalogAudioPreference));
        p.subtitlePreference = catalogSubtitlePreferenceFromStorage(word(prefkeys::catalogSubtitlePreference));
        p.qualityPreference = catalogQualityPreferenceFromStorage(word(prefkeys::catalogQualityPreference));
        const auto raw = storage.readPreference(prefkeys::catalogShowRawIptvSources);
        p.showRawIptvSources = raw && raw->toBool() == std::optional<bool>(true);
    } catch (const std::exception &) {
        // Drops fields filled before the throw, so a half-read struct is not returned. The call
        // below catches std::exception itself and answers "en-US".
        p = CatalogProfilePreferences{};
        p.preferredLanguages = {getTmdbContentLanguage(storage, preferredLocales)};
    }
    return p;
}

void setCatalogPreferredLanguages(LocalStorage &storage, const QStringList &languages)
{
    const QStringList normalized = normalizeCatalogPreferredLanguages(languages);
    // Stored as compact JSON text, for example ["fr-FR","en-US"], because the getter reads this
    // key through toText().
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(normalized)).toJson(QJsonDocument::Compact);
    storage.writePreference(prefkeys::catalogPreferredLanguages, BoxValue(QString::fromUtf8(json)));
}

void setCatalogAudioPreference(LocalStorage &storage, CatalogAudioPreference value)
{
    storage.writePreference(prefkeys::catalogAudioPreference, BoxValue(storageWord(value)));
}

void setCatalogSubtitlePreference(LocalStorage &storage, CatalogSubtitlePreference value)
{
    storage.writePreference(prefkeys::catalogSubtitlePreference, BoxValue(storageWord(value)));
}

void setCatalogQualityPreference(LocalStorage &storage, CatalogQualityPreference value)
{
    storage.writePreference(prefkeys::catalogQualityPreference, BoxValue(storageWord(value)));
}

void setCatalogShowRawIptvSources(LocalStorage &storage, bool on)
{
    storage.writePreference(prefkeys::catalogShowRawIptvSources, BoxValue(on));
}

CatalogProfilePreferences CatalogProfilePreferencesNotifier::build()
{
    watchActiveProfile();
    // The watched value is not used directly; it makes the cell rebuild when the metadata language
    // changes, since the getter falls back on that language when no list is stored.
    ref().watch(tmdbContentLanguageProvider);
    return getCatalogProfilePreferences(storage(), ref().read(systemPreferredLocalesProvider));
}

void CatalogProfilePreferencesNotifier::republish()
{
    setState(getCatalogProfilePreferences(storage(), ref().read(systemPreferredLocalesProvider)));
}

void CatalogProfilePreferencesNotifier::setPreferredLanguages(const QStringList &languages)
{
    setCatalogPreferredLanguages(storage(), languages);
    // Must come after the write, because republish takes the new state from storage and not from
    // the argument.
    republish();
    // The metadata language follows the first preferred language.
    ref().invalidate(tmdbContentLanguageProvider);
    pushActivePreferences();
}

void CatalogProfilePreferencesNotifier::setAudioPreference(CatalogAudioPreference value)
{
    setCatalogAudioPreference(storage(), value);
    republish();
    pushActivePreferences();
}

void CatalogProfilePreferencesNotifier::setSubtitlePreference(CatalogSubtitlePreference value)
{
    setCatalogSubtitlePreference(storage(), value);
    republish();
    pushActivePreferences();
}

void CatalogProfilePreferencesNotifier::setQualityPreference(CatalogQualityPreference value)
{
    setCatalogQualityPreference(storage(), value);
    republish();
    pushActivePreferences();
}

void CatalogProfilePreferencesNotifier::setShowRawIptvSources(bool on)
{
    setCatalogShowRawIptvSources(storage(), on);
    republish();
    pushActivePreferences();
}

} // namespace tavoro
