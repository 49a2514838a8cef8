// The app-wide text of the top search field, its debounced copy for the catalogue grids, the
// search-session flag, and the observer that forgets the query after ten minutes away.
#pragma once

#include "framework/cells.h"
#include "framework/clock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tavoro {

namespace searchquery {
constexpr std::chrono::milliseconds kDebounce{260};
constexpr std::chrono::milliseconds kExpiryAfterBackground{600000};
} // namespace searchquery

class AppSearchQueryNotifier : public fw::Notifier<QString> {
public:
    QString build() override { return QString(); }
    void set(const QString &text);
    void clear();
};
inline const auto appSearchQueryProvider = fw::NotifierProvider<AppSearchQueryNotifier>({.name = "appSearchQueryProvider"});

class DebouncedCatalogSearchQueryNotifier : public fw::Notifier<QString> {
public:
    QString build() override;
    // Copies the current search text now, dropping the pending timer.
    void flushNow();

private:
    void applyLatest(const QString &text);
    std::shared_ptr<fw::Timer> m_timer{std::make_shared<fw::Timer>()};
};
inline const auto debouncedCatalogSearchQueryProvider =
    fw::NotifierProvider<DebouncedCatalogSearchQueryNotifier>({.name = "debouncedCatalogSearchQueryProvider"});

class SearchSessionActiveNotifier : public fw::Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool active);
};
inline const auto searchSessionActiveProvider =
    fw::NotifierProvider<SearchSessionActiveNotifier>({.name = "searchSessionActiveProvider"});

// Clears the query and closes the session when the app comes back after ten minutes or more
// in the background.
class SearchQueryExpiry : public QObject {
    Q_OBJECT
public:
    explicit SearchQueryExpiry(fw::ProviderContainer &container);
    ~SearchQueryExpiry() override;

    void didChangeAppLifecycleState(Qt::ApplicationState state);
    void detach();
    std::optional<fw::Millis> pausedAt() const { return m_pausedAt; }

private:
    fw::ProviderContainer *m_container;
    std::optional<fw::Millis> m_pausedAt;
    QMetaObject::Connection m_connection;
};
inline const auto searchQueryExpiryProvider = fw::Provider<std::shared_ptr<SearchQueryExpiry>>(
    [](fw::Ref &ref) {
        auto expiry = std::make_shared<SearchQueryExpiry>(ref.container());
        ref.onDispose([expiry] { expiry->detach(); });
        return expiry;
    },
    {.name = "searchQueryExpiryProvider"});

} // namespace tavoro
