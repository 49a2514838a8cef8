// Per-profile order and visibility of the sections of five pages (home, movie, series and live
// discovery, sports entries): the layout value, its stored text and the cells.
#pragma once

#include "core/prefs/preference_cell.h"
#include "core/storage/local_storage.h"
#include "core/storage/preference_keys.h"
#include "framework/utf8_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace tavoro {

// The values of these four enums serve as indexes into sectionNames, so they must start at 0
// without gaps. A new section needs its name at the same position in the list. Stored layouts hold
// names, not numbers, so they survive a reordering done in both places.
enum class HomeSection { trendingSeries, continueWatching, favorites, favoriteChannels, newArrivals, becauseYouWatched, genreRows };
enum class LiveDiscoverySection { sports, forYou, recent, favorites, onNow, popular, themes };
enum class CatalogDiscoverySection { genres, continueWatching, trending, mustWatch, favorites, newArrivals, popularGenres, becauseYouWatched };
enum class SportsEntry { football, formula1, nba, cricket, nhl, nfl, ufc, tennis };

// Stored names in declaration order.
template<typename T> const QStringList &sectionNames();
// Declared here because the primary template has no body: other source files must know that the
// definitions exist elsewhere.
template<> const QStringList &sectionNames<HomeSection>();
template<> const QStringList &sectionNames<LiveDiscoverySection>();
template<> const QStringList &sectionNames<CatalogDiscoverySection>();
template<> const QStringList &sectionNames<SportsEntry>();

template<typename T>
QString sectionName(T section)
{
    // at() requires a valid index, so a section without a name in the list must not get here.
    return sectionNames<T>().at(int(section));
}

template<typename T>
QList<T> allSections()
{
    // The count comes from the name list, not the enum: seven home names give T(0) to T(6). A
    // section whose name is missing at the end would be left out of the default order.
    QList<T> out;
    for (int i = 0; i < sectionNames<T>().size(); ++i)
        out.append(T(i));
    return out;
}

// A value type: moved() and withVisibility() return changed copies and leave the original alone.
// Hidden sections stay in the order, so showing one again puts it back in its old place. The
// defaults travel along so that isDefault() and encode() need no outside data.
template<typename T>
class SectionLayout {
public:
    QList<T> defaultOrder;
    QSet<T> defaultHidden;
    QList<T> order;
    QSet<T> hidden;

    static SectionLayout defaultsOf(QList<T> defaultOrder, QSet<T> defaultHidden)
    {
        // Aggregate initialisation fills the members in declaration order, so reordering the
        // fields above would mix up the values.
        return SectionLayout{defaultOrder, defaultHidden, defaultOrder, defaultHidden};
    }

    QList<T> visible() const
    {
        QList<T> out;
        for (T s : order)
            if (!hidden.contains(s))
                out.append(s);
        return out;
    }
    bool shows(T section) const { return !hidden.contains(section); }
    // The order is compared position by position, the hidden sections as a set.
    bool isDefault() const { return hidden == defaultHidden && order == defaultOrder; }

    // Throws std::out_of_range for a from position outside the order.
    SectionLayout moved(int from, int to) const
    {
        if (from < 0 || from >= order.size())
            throw std::out_of_range("section position out of range");
        SectionLayout next = *this;
        // The section is taken out before it is inserted, so the target is a position in the
        // shortened list. With [a, b, c], moved(0, 2) leaves [b, c] and inserts at 2, giving [b,
        // c, a]; a target of 9 is clamped to the same result.
        const T s = next.order.takeAt(from);
        next.order.insert(std::clamp(to, 0, int(next.order.size())), s);
        return next;
    }

    SectionLayout withVisibility(T section, bool visibleFlag) const
    {
        SectionLayout next = *this;
        if (visibleFlag)
            next.hidden.remove(section);
        else
            next.hidden.insert(section);
        return next;
    }

    QString encode() const
    {
        // The default layout is stored as empty text, which decode() turns back into the defaults
        // passed to it. A profile that never changed anything therefore follows a later change of
        // the defaults.
        if (isDefault())
            return QString();
        // Two arrays are joined by hand below because QJsonObject sorts its keys and would put
        // "hidden" first.
        QJsonArray o;
        QJsonArray h;
        // Walking the order, not the set, makes the hidden names come out in a fixed sequence;
        // iterating a QSet would not.
        for (T s : order) {
            o.append(sectionName(s));
            if (hidden.contains(s))
                h.append(sectionName(s));
        }
        // "order" before "hidden", as stored.
        return QStringLiteral("{\"order\":%1,\"hidden\":%2}")
            .arg(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)),
                 QString::fromUtf8(QJsonDocument(h).toJson(QJsonDocument::Compact)));
    }

    // Never fails on bad text: empty, unparsable or non-object input gives the defaults. Otherwise
    // the result holds every default section exactly once in its order, whatever the text left out
    // or repeated.
    static SectionLayout decode(const QString &text, const QList<T> &defaultOrder, const QSet<T> &defaultHidden)
    {
        SectionLayout layout = defaultsOf(defaultOrder, defaultHidden);
        if (text.trimmed().isEmpty())
            return layout;
        QJsonParseError error;
        const QJsonDocument doc = fw::parseJsonData(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return layout;
        const QJsonObject o = doc.object();
        // A missing or non-array member reads as an empty list. Entries that are not strings,
        // unknown names and sections outside the default order are skipped one by one, so the rest
        // of the layout is kept.
        auto readMember = [&](const QString &name) {
            QList<T> out;
            const QJsonValue v = o.value(name);
            if (!v.isArray())
                return out;
            for (const QJsonValue &e : v.toArray()) {
                if (!e.isString())
                    continue;
                const int index = sectionNames<T>().indexOf(e.toString());
                if (index >= 0 && defaultOrder.contains(T(index)))
                    out.append(T(index));
            }
            return out;
        };
        // The first mention of a repeated section decides its position.
        QList<T> order;
        for (T s : readMember(QStringLiteral("order")))
            if (!order.contains(s))
                order.append(s);
        const QList<T> hiddenList = readMember(QStringLiteral("hidden"));
        QSet<T> hidden(hiddenList.cbegin(), hiddenList.cend());
        // New sections of a later version appear next to their default neighbour.
        for (int i = 0; i < defaultOrder.size(); ++i) {
            const T s = defaultOrder[i];
            if (order.contains(s))
                continue;
            // Going through the defaults in order means the previous default section is already
            // placed. With defaults [a, b, c, d] and stored [c, a], b goes after a, giving [c, a,
            // b], then d goes after c, giving [c, d, a, b].
            const int at = i == 0 ? -1 : order.indexOf(defaultOrder[i - 1]);
            order.insert(at < 0 ? 0 : at + 1, s);
            // The default visibility applies only to sections the stored order lacks. A section
            // listed there and not under "hidden" stays visible even if it is hidden by default.
            if (defaultHidden.contains(s))
                hidden.insert(s);
        }
        layout.order = order;
        layout.hidden = hidden;
        return layout;
    }

    // The defaults are not compared, which is enough for layouts of the same page.
    bool operator==(const SectionLayout &o) const { return order == o.order && hidden == o.hidden; }
};

// Holds the layout of one page for the active profile. Every change computes a new layout from the
// current state and goes through write().
template<typename T>
class SectionLayoutNotifier : public PreferenceNotifier<SectionLayout<T>> {
public:
    SectionLayoutNotifier(QString key, QList<T> defaultOrder, QSet<T> defaultHidden)
        : m_key(std::move(key)), m_defaultOrder(std::move(defaultOrder)), m_defaultHidden(std::move(defaultHidden))
    {
    }
    SectionLayout<T> build() override
    {
        // The explicit this-> is required because the base class depends on T, so its members are
        // not found by plain name lookup.
        this->watchActiveProfile();
        return SectionLayout<T>::decode(this->storage().readProfileText(m_key), m_defaultOrder, m_defaultHidden);
    }
    // A from position outside the order throws in moved(), before anything is stored.
    void move(int from, int to) { write(this->state().moved(from, to)); }
    void setVisible(T section, bool visibleFlag) { write(this->state().withVisibility(section, visibleFlag)); }
    void reset() { write(SectionLayout<T>::defaultsOf(m_defaultOrder, m_defaultHidden)); }

private:
    void write(SectionLayout<T> next)
    {
        // Moving a section onto its own place or repeating a visibility costs neither a write nor
        // a push.
        if (next == this->state())
            return;
        // The text is stored first and the push comes last, so whatever the state change or the
        // push sets off finds the new text in storage.
        this->storage().writeProfileText(m_key, next.encode());
        this->setState(std::move(next));
        this->pushActivePreferences();
    }

    QString m_key;
    QList<T> m_defaultOrder;
    QSet<T> m_defaultHidden;
};

// Trending series, continue watching, because you watched and the genre rows are what a new
// profile sees.
inline const auto homeSectionLayoutProvider = fw::NotifierProvider<SectionLayoutNotifier<HomeSection>>(
    [] {
        return std::make_shared<SectionLayoutNotifier<HomeSection>>(
            prefkeys::homeSectionLayout, allSections<HomeSection>(),
            QSet<HomeSection>{HomeSection::favorites, HomeSection::favoriteChannels, HomeSection::newArrivals});
    },
    {.name = "homeSectionLayoutProvider"});
inline const auto movieDiscoverySectionLayoutProvider = fw::NotifierProvider<SectionLayoutNotifier<CatalogDiscoverySection>>(
    [] {
        return std::make_shared<SectionLayoutNotifier<CatalogDiscoverySection>>(
            prefkeys::movieDiscoverySectionLayout, allSections<CatalogDiscoverySection>(),
            QSet<CatalogDiscoverySection>{CatalogDiscoverySection::continueWatching});
    },
    {.name = "movieDiscoverySectionLayoutProvider"});
// Shares enum and defaults with the movie page; the separate key keeps the two layouts
// independent.
inline const auto seriesDiscoverySectionLayoutProvider = fw::NotifierProvider<SectionLayoutNotifier<CatalogDiscoverySection>>(
    [] {
        return std::make_shared<SectionLayoutNotifier<CatalogDiscoverySection>>(
            prefkeys::seriesDiscoverySectionLayout, allSections<CatalogDiscoverySection>(),
            QSet<CatalogDiscoverySection>{CatalogDiscoverySection::continueWatching});
    },
    {.name = "seriesDiscoverySectionLayoutProvider"});
inline const auto liveDiscoverySectionLayoutProvider = fw::NotifierProvider<SectionLayoutNotifier<LiveDiscoverySection>>(
    [] {
        return std::make_shared<SectionLayoutNotifier<LiveDiscoverySection>>(
            prefkeys::liveDiscoverySectionLayout, allSections<LiveDiscoverySection>(),
            QSet<LiveDiscoverySection>{LiveDiscoverySection::recent});
    },
    {.name = "liveDiscoverySectionLayoutProvider"});
// Every entry is visible by default.
inline const auto sportsEntryLayoutProvider = fw::NotifierProvider<SectionLayoutNotifier<SportsEntry>>(
    [] {
        return std::make_shared<SectionLayoutNotifier<SportsEntry>>(prefkeys::sportsEntryLayout, allSections<SportsEntry>(),
                                                                    QSet<SportsEntry>{});
    },
    {.name = "sportsEntryLayoutProvider"});

} // namespace tavoro
