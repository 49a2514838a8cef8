// The profile picker ("Who is watching?"): the account's profiles, most recently used first,
// the add circle below five profiles, the account bar with the e-mail and the sign-out, and
// opening a profile (with its start-up live channel, once per run). The first picker of a run
// opens the start-up profile by itself and stays blank meanwhile.
#pragma once

#include "core/models/viewer_profile.h"
#include "framework/cells.h"
#include "framework/qml_container.h"
#include "profile_flows.h"
#include "profile_list_model.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

class ProfileSelectViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(tavoro::ProfileListModel *profiles READ profiles CONSTANT)
    Q_PROPERTY(tavoro::ProfileFlows *flows READ flows CONSTANT)
    Q_PROPERTY(bool canAddProfile READ canAddProfile NOTIFY profilesChanged)
    Q_PROPERTY(QString accountEmail READ accountEmail NOTIFY sessionChanged)
    Q_PROPERTY(bool showAccountBar READ showAccountBar NOTIFY sessionChanged)
    Q_PROPERTY(bool addingProfile READ addingProfile NOTIFY busyChanged)
    Q_PROPERTY(bool signingOut READ signingOut NOTIFY busyChanged)
    Q_PROPERTY(bool blankState READ blankState NOTIFY blankStateChanged)

public:
    explicit ProfileSelectViewModel(QObject *parent = nullptr);
    explicit ProfileSelectViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~ProfileSelectViewModel() override;

    ProfileListModel *profiles() const { return m_profiles; }
    ProfileFlows *flows() const { return m_flows; }
    bool canAddProfile() const { return m_profiles->count() < kMaxProfilesShown; }
    QString accountEmail() const;
    bool showAccountBar() const;
    bool addingProfile() const { return m_addingProfile; }
    bool signingOut() const { return m_signingOut; }
    bool blankState() const { return m_blankState; }

    // Whether choosing the profile plays the lift-and-open animation (not with a pending
    // start-up channel, reduced motion or the performance mode).
    Q_INVOKABLE bool opensWithTransition(const QString &profileId) const;
    // Opens the profile; openFinished tells how it went.
    // The profile is about to open behind the lift: its playlist is asked of the account now.
    Q_INVOKABLE void prepareOpen(const QString &profileId);
    Q_INVOKABLE void openProfile(const QString &profileId);
    Q_INVOKABLE void addProfile();
    Q_INVOKABLE void logout();

    // While the picker shows, the account's profiles are read again this often: one made or
    // deleted on another device appears or goes without the picker being opened again.
    static constexpr std::chrono::seconds kProfilesReadEvery{30};
    void setProfilesReadInterval(std::chrono::milliseconds every); // tests

    QCoro::Task<bool> openProfileTask(ViewerProfile profile);

Q_SIGNALS:
    void profilesChanged();
    void sessionChanged();
    void busyChanged();
    void blankStateChanged();
    void openFinished(const QString &profileId, bool opened);

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    static constexpr int kMaxProfilesShown = 5;
    void init();
    void rebuildRows();
    void setBlankState(bool blank);
    std::optional<ViewerProfile> profileById(const QString &id) const;
    std::optional<ViewerProfile> takeStartupProfile();
    QCoro::Task<> openStartupProfile(ViewerProfile profile);
    QCoro::Task<> refreshProfiles();

    fw::ProviderContainer *m_cells{nullptr};
    ProfileListModel *m_profiles;
    ProfileFlows *m_flows{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
    bool m_addingProfile{false};
    bool m_signingOut{false};
    bool m_opening{false};
    bool m_blankState{false};
    QTimer *m_profilesRead{nullptr};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
