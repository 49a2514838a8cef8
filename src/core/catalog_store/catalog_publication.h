// Tells the readers of a profile's catalogue that a refresh published new data, per kind
// ("movies", "series", "live"). The refresh is the one writer; each reader watches only the
// counter of the kind and layer it reads, so a refresh that changed the films rebuilds only the
// film readers.
#pragma once

#include "framework/cells.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace tavoro {

struct CatalogPublicationState {
    // Raised for every kind whose stored catalogue changed: readers of the files themselves
    // (variant indexes, file existence, the watch history's title look-ups).
    QHash<QString, quint64> files;
    // Raised for a changed kind unless the first-catalogue window had already delivered it:
    // the catalogue lists and what is derived from them.
    QHash<QString, quint64> lists;
    // Raised with the lists, and when a first refresh publishes a kind's categories early.
    QHash<QString, quint64> categories;

    quint64 filesOf(const QString &kind) const { return files.value(kind); }
    quint64 listsOf(const QString &kind) const { return lists.value(kind); }
    quint64 categoriesOf(const QString &kind) const { return categories.value(kind); }
    bool operator==(const CatalogPublicationState &) const = default;
};

class CatalogPublicationNotifier : public fw::Notifier<CatalogPublicationState> {
public:
    CatalogPublicationState build() override { return {}; }
    // After a refresh stored new catalogue data of changedKinds; coldDeliveredKinds are those whose
    // lists the first-catalogue window already handed to the screens during this refresh.
    void published(const QSet<QString> &changedKinds, const QSet<QString> &coldDeliveredKinds = {});
    // A first refresh stored the kind's category list before its items.
    void categoriesPublished(const QString &kind);
};

// Lives as long as the container.
inline const auto catalogPublicationProvider =
    fw::NotifierProvider<CatalogPublicationNotifier>({.name = "catalogPublicationProvider"});

// The readers' word back to the writer: a catalogue file that could not be decoded (malformed
// UTF-8 or JSON). Each version of a file (path, size, modification time) is told once: the
// profile's catalogue is marked for a refresh and `reports` moves, which starts one.
struct CatalogUnreadableState {
    quint64 reports{0};
    bool operator==(const CatalogUnreadableState &) const = default;
};

class CatalogUnreadableNotifier : public fw::Notifier<CatalogUnreadableState> {
public:
    CatalogUnreadableState build() override { return {}; }
    // Safe from a cell's build: the state moves on the next turn.
    void report(const QString &path, const std::optional<QString> &profileId);

private:
    QSet<QString> m_told;
};

inline const auto catalogUnreadableProvider =
    fw::NotifierProvider<CatalogUnreadableNotifier>({.name = "catalogUnreadableProvider"});

// Subscribe the calling cell to one kind's counter; it rebuilds only when that counter moves.
quint64 watchCatalogFiles(fw::Ref &ref, const QString &kind);
quint64 watchCatalogLists(fw::Ref &ref, const QString &kind);
quint64 watchCatalogCategories(fw::Ref &ref, const QString &kind);

} // namespace tavoro
