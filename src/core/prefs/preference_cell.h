// The shape every preference cell follows: build() reads one value through LocalStorage (a
// profile-bound cell first watches the active profile); a setter waits for the store operation
// and only then sets the state, so a failed write leaves the state as it was.
#pragma once

#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "framework/cells.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavoro {

class LocalStorage;

// Asks the account sync for a coalesced push of the active profile's preferences, without
// waiting; failures never reach the caller.
void pushActivePreferences(fw::Ref &ref);

// Ids sorted in text order and joined with ","; the empty set gives the empty text.
QString hiddenCategoriesStamp(const QSet<QString> &ids);

template<typename T>
class PreferenceNotifier : public fw::Notifier<T> {
protected:
    // Read once, not watched.
    LocalStorage &storage() const { return *this->ref().read(localStorageProvider); }
    // Profile-bound cells call this first in build(): a switch or a reload of the profile's
    // stored data rebuilds them.
    std::optional<QString> watchActiveProfile() const { return watchProfileScope(this->ref()); }

    void storeThenSet(const std::function<void(LocalStorage &)> &write, T next)
    {
        write(storage());
        this->setState(std::move(next));
    }
    QCoro::Task<> storeThenSetAsync(std::function<QCoro::Task<>(LocalStorage &)> write, T next)
    {
        auto self = this->retainSelf();
        co_await write(storage());
        if (this->mounted())
            this->setState(std::move(next));
    }
    void pushActivePreferences() const { tavoro::pushActivePreferences(this->ref()); }
};

// States compared by content: the same members in any order notify nobody.
using SetStatePreferenceNotifier = PreferenceNotifier<QSet<QString>>;
// The same members in the same order notify nobody; another order notifies.
using ListStatePreferenceNotifier = PreferenceNotifier<QStringList>;

} // namespace tavoro
