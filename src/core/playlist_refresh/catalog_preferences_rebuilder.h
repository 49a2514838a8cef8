// Watches a profile's catalogue settings and hidden categories, lets changes settle for five
// seconds, then rebuilds the stale kinds from disk one run at a time (never during a playlist
// refresh, which it follows with at least a derived repair). The shell shows its phase.
#pragma once

#include "framework/cells.h"
#include "framework/clock.h"

#include <QSet>
#include <QString>

#include <memory>

namespace tavoro {

class CanonicalRebuildTracker;

// Views compare positions.
enum class CatalogRebuildPhase { idle, running, done };

class CatalogRebuildPhaseNotifier : public fw::Notifier<CatalogRebuildPhase> {
public:
    static constexpr fw::Millis doneShownFor{4000};

    CatalogRebuildPhase build() override { return CatalogRebuildPhase::idle; }
    void running();
    void finished(bool changed);

private:
    fw::Timer m_timer;
};
inline const auto catalogRebuildPhaseProvider =
    fw::NotifierProvider<CatalogRebuildPhaseNotifier>({.name = "catalogRebuildPhaseProvider"});

class CatalogPreferencesRebuilder : public std::enable_shared_from_this<CatalogPreferencesRebuilder> {
public:
    static constexpr fw::Millis settleDelay{5000};

    explicit CatalogPreferencesRebuilder(fw::ProviderContainer &container);
    ~CatalogPreferencesRebuilder();
    // Subscribes to the settings, hidden sets, active profile and refresh phase; schedules once.
    void attach();
    void schedule();
    void onRefreshEnded(const QSet<QString> &deliveredKinds);
    void dispose();

    // Runs started so far (for tests and the log).
    int runsStarted() const { return m_runsStarted; }

private:
    void start(bool repairOnly);
    QCoro::Task<> rebuildStaleKinds(bool repairOnly);

    fw::ProviderContainer &m_container;
    std::shared_ptr<CanonicalRebuildTracker> m_tracker;
    fw::Timer m_settle;
    bool m_pendingFullRerun{false};
    bool m_pendingRepairRerun{false};
    bool m_deferredDuringRefresh{false};
    bool m_disposed{false};
    int m_runsStarted{0};
    QSet<QString> m_refreshedKinds;
    std::vector<fw::Subscription> m_subscriptions;
};

// Created by the shell after its first frame; lives as long as the application.
std::shared_ptr<CatalogPreferencesRebuilder> buildCatalogPreferencesRebuilder(fw::Ref &ref);
inline const auto catalogPreferencesRebuilderProvider = fw::Provider<std::shared_ptr<CatalogPreferencesRebuilder>>(
    &buildCatalogPreferencesRebuilder, {.name = "catalogPreferencesRebuilderProvider"});

} // namespace tavoro
