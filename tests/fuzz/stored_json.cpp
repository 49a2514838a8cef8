// JSON the app stored in its preferences and boxes, read back after a crash, an older or newer
// version or a hand edit: profiles, arrangements, layouts, interests and catalogue choices.

#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/history/favorites_store.h"
#include "core/models/catalog_language.h"
#include "core/models/catalog_profile_preferences.h"
#include "core/models/catalog_title_match_key.h"
#include "core/models/viewer_profile.h"
#include "core/prefs/refresh_preferences.h"
#include "core/sports/sports_interests.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

namespace {

// Order and hidden set are the same for both decodes, because a layout read against other defaults
// could differ without any loss in writing. The layouts are compared, not the texts, as the stored
// text may be malformed or spelled differently from what encode() writes.
template<typename Section>
void readStoredLayout(const QString &text)
{
    using Layout = SectionLayout<Section>;
    // front() needs a non-empty list, so a section type used here must have at least one section.
    const QList<Section> order = allSections<Section>();
    const QSet<Section> hidden{order.front()};
    const Layout layout = Layout::decode(text, order, hidden);
    fuzz::check(Layout::decode(layout.encode(), order, hidden) == layout, "a written layout reads back");
}

// Every decoder gets the same raw text, whether or not it is JSON. Where a round trip is checked,
// the first decode may drop or repair what it likes; what it kept must then survive encode() and a
// second decode().
void readStoredText(const QString &text)
{
    const auto profiles = ViewerProfile::listFromJsonString(text);
    // The profile list is written and read again without a comparison, so this asks only that both
    // steps finish.
    ViewerProfile::listFromJsonString(ViewerProfile::listToJsonString(profiles));
    const SportsInterests interests = SportsInterests::decode(text);
    interests.follows(1700000000000);
    // Merging with itself makes every entry present on both sides.
    interests.mergedWith(interests);
    fuzz::check(SportsInterests::decode(interests.encode()) == interests,
                "written interests read back");
    _decodeRecentLiveWatchedAt(text);
    const LiveChannelArrangement arrangement = LiveChannelArrangement::decode(text);
    fuzz::check(LiveChannelArrangement::decode(arrangement.encode()) == arrangement, "a written arrangement reads back");
    const LiveFavoriteFolders folders = LiveFavoriteFolders::decode(text);
    fuzz::check(LiveFavoriteFolders::decode(folders.encode()) == folders, "written folders read back");
    readStoredLayout<HomeSection>(text);
    readStoredLayout<SportsEntry>(text);
    FavoritesStore::parseFavoriteKey(text);
    normalizeCatalogLanguageTag(text);
}

// Called for a whole object or for one array element, so the value may be of any JSON type.
void readStoredValue(const QJsonValue &value)
{
    // The second read is compared as an optional: if it gives nothing, it differs from the channel
    // held here and the check fails.
    if (const auto channel = StartupLiveChannel::fromJson(value)) {
        const QJsonDocument doc = QJsonDocument::fromJson(channel->toJsonText().toUtf8());
        fuzz::check(StartupLiveChannel::fromJson(doc.object()) == channel, "a written startup channel reads back");
    }
    // These two calls stand outside the object test so that strings, numbers, nulls and nested
    // arrays reach them too.
    CatalogTitleMatchKey::fromJson(value);
    normalizeCatalogPreferredLanguages(value);
    if (value.isObject()) {
        const CatalogProfilePreferences prefs = CatalogProfilePreferences::fromJson(value.toObject());
        const QJsonDocument doc = QJsonDocument::fromJson(prefs.toJsonText());
        fuzz::check(CatalogProfilePreferences::fromJson(doc.object()) == prefs, "written preferences read back");
        ViewerProfile::fromJson(value.toObject());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The text decoders run before any JSON parsing, so input that is not valid JSON still
    // exercises them.
    readStoredText(fuzz::text(data, size));
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (doc.isObject())
        readStoredValue(doc.object());
    // For an object or broken JSON, array() is empty and the loop does nothing, so an object is
    // not read twice. With [1, {}] the number and the object are each read on their own.
    for (const QJsonValue &v : doc.array())
        readStoredValue(v);
    return 0;
}
