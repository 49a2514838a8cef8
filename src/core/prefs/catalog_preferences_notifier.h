// Storage and cell of the catalogue preferences: preferred languages, audio, subtitle and
// quality choices and the raw-sources flag, shared by every profile of the device.
#pragma once

#include "core/models/catalog_profile_preferences.h"
#include "interface_language.h"
#include "preference_cell.h"

namespace tavoro {

// The locales matter when no language list is stored or when reading fails. The default argument
// is evaluated anew at each call that omits it.
CatalogProfilePreferences getCatalogProfilePreferences(const LocalStorage &storage,
                                                       const QStringList &preferredLocales = systemPreferredLocales());
// This and the four setters below write storage and nothing else; a cell already built keeps its
// state until it rebuilds or republishes. Interface code that wants listeners told goes through
// the notifier.
void setCatalogPreferredLanguages(LocalStorage &storage, const QStringList &languages);
void setCatalogAudioPreference(LocalStorage &storage, CatalogAudioPreference value);
void setCatalogSubtitlePreference(LocalStorage &storage, CatalogSubtitlePreference value);
void setCatalogQualityPreference(LocalStorage &storage, CatalogQualityPreference value);
void setCatalogShowRawIptvSources(LocalStorage &storage, bool on);

class CatalogProfilePreferencesNotifier : public PreferenceNotifier<CatalogProfilePreferences> {
public:
    CatalogProfilePreferences build() override;
    void setPreferredLanguages(const QStringList &languages);
    void setAudioPreference(CatalogAudioPreference value);
    void setSubtitlePreference(CatalogSubtitlePreference value);
    void setQualityPreference(CatalogQualityPreference value);
    void setShowRawIptvSources(bool on);

private:
    // Publishes a fresh read of storage, so call it after the write.
    void republish();
};
// Being inline, this is one object for the whole program, so each including source refers to the
// same cell.
inline const auto catalogProfilePreferencesProvider =
    fw::NotifierProvider<CatalogProfilePreferencesNotifier>({.name = "catalogProfilePreferencesProvider"});

} // namespace tavoro
