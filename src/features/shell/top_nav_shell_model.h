// The navigation shell's state: the bar's search text (handed to the app-wide search at most
// once per 220 ms pause), the profile list and the active profile for the avatar, the profile
// drawer (mounted, open, a generation that makes late steps of earlier requests stale, one
// queued action at a time), and the refresh pill. QML lays out; the rules live here.
#pragma once

#include "framework/cell_list_model.h"
#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/qml_container.h"
#include "shell_refresh_pill.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

struct ShellProfileRow {
    QString id;
    QString name;
    QString emoji;
    QColor accent;
    bool active{false};
    bool inUseElsewhere{false};
    bool operator==(const ShellProfileRow &) const = default;
};

class TopNavShellModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(tavoro::fw::CellListModel *profiles READ profiles CONSTANT)
    Q_PROPERTY(QString activeProfileName READ activeProfileName NOTIFY profilesChanged)
    Q_PROPERTY(QString activeProfileEmoji READ activeProfileEmoji NOTIFY profilesChanged)
    Q_PROPERTY(QColor activeProfileAccent READ activeProfileAccent NOTIFY profilesChanged)
    Q_PROPERTY(bool drawerMounted READ drawerMounted NOTIFY drawerChanged)
    Q_PROPERTY(bool drawerOpen READ drawerOpen NOTIFY drawerChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY drawerChanged)
    Q_PROPERTY(QString refreshPillKind READ refreshPillKind NOTIFY refreshPillChanged)
    Q_PROPERTY(QString refreshTitleKey READ refreshTitleKey NOTIFY refreshPillChanged)
    Q_PROPERTY(QString refreshDetailKey READ refreshDetailKey NOTIFY refreshPillChanged)
    Q_PROPERTY(QString refreshDetailText READ refreshDetailText NOTIFY refreshPillChanged)
    Q_PROPERTY(QStringList refreshKindKeys READ refreshKindKeys NOTIFY refreshPillChanged)
    Q_PROPERTY(double refreshProgress READ refreshProgress NOTIFY refreshPillChanged)
    Q_PROPERTY(int refreshRunId READ refreshRunId NOTIFY refreshPillChanged)
    // where the bar's AI search and settings buttons lead
    Q_PROPERTY(QString aiSearchLocation READ aiSearchLocation CONSTANT)
    Q_PROPERTY(QString settingsLocation READ settingsLocation CONSTANT)

public:
    static constexpr fw::Millis kSearchDebounce{220};
    static constexpr fw::Millis kDrawerSlide{220};
    static constexpr fw::Millis kReleaseNotesDelay{2500};

    explicit TopNavShellModel(QObject *parent = nullptr);
    TopNavShellModel(fw::ProviderContainer &container, fw::Clock &clock, QObject *parent = nullptr);
    ~TopNavShellModel() override;

    QString searchText() const { return m_searchText; }
    // The field's text as typed; the app-wide search follows after a 220 ms pause.
    void setSearchText(const QString &text);
    // The clear mark: empties the field and the app-wide search at once.
    Q_INVOKABLE void clearSearch();

    // The drawer's rows, keyed by profile id.
    fw::CellListModel *profiles() { return &m_profiles; }
    QString activeProfileName() const;
    QString activeProfileEmoji() const;
    QColor activeProfileAccent() const;

    bool drawerMounted() const { return m_drawerMounted; }
    bool drawerOpen() const { return m_drawerOpen; }
    bool busy() const { return m_drawerActionBusy || m_profileSwitching; }
    int drawerGeneration() const { return m_drawerGeneration; }

    // The shell's first frame: the release notes are offered 2.5 s later (once per shell).
    Q_INVOKABLE void shellShown();
    Q_INVOKABLE void openProfileDrawer();
    Q_INVOKABLE void dismissProfileDrawer();
    Q_INVOKABLE void chooseProfile(const QString &profileId);
    Q_INVOKABLE void manageProfiles();

    QString refreshPillKind() const;
    QString refreshTitleKey() const { return m_pill.titleKey; }
    QString refreshDetailKey() const { return m_pill.detailKey; }
    QString refreshDetailText() const { return m_pill.detailText; }
    QStringList refreshKindKeys() const { return m_pill.kindKeys; }
    double refreshProgress() const { return m_pill.progress; }
    int refreshRunId() const { return m_refreshRunId; }
    QString aiSearchLocation() const;
    QString settingsLocation() const;
    // The refresh pill's buttons: cancel the running refresh; run a failed one again now.
    Q_INVOKABLE void cancelRefresh();
    Q_INVOKABLE void retryRefresh();

Q_SIGNALS:
    void searchTextChanged();
    void profilesChanged();
    void drawerChanged();
    void refreshPillChanged();
    // A location the shell pushes (settings, downloads, profile settings).
    void navigate(const QString &location);

private:
    fw::Clock &clock() const { return m_clock ? *m_clock : fw::Clock::instance(); }
    void takeContainer(fw::ProviderContainer &container) override;
    void followCells();
    void emitSearch();
    QCoro::Task<> closeProfileDrawer();
    void followInUseElsewhere(bool follow);
    void showProfiles();
    QCoro::Task<> runDrawerAction(std::optional<QString> profileId, bool manage);

    fw::ProviderContainer *m_container{nullptr};
    fw::Clock *m_clock{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
    fw::Timer m_debounce;
    fw::Timer m_releaseNotesTimer;
    bool m_shown{false};
    QString m_searchText;
    QString m_lastEmitted;
    bool m_drawerMounted{false};
    bool m_drawerOpen{false};
    bool m_drawerActionBusy{false};
    bool m_profileSwitching{false};
    int m_drawerGeneration{0};
    fw::Subscription m_inUseSubscription;
    bool m_inUseFollowed{false};
    QSet<QString> m_inUseElsewhere;
    fw::CellListModel m_profiles;
    RefreshPill m_pill;
    int m_refreshRunId{0};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
