// The profiles settings page: the profile rows with their status lines and the actions of each
// (switch, playlist, edit, reset, delete), adding a profile, and the start-up choices of this
// device (the profile opened at launch and the active profile's channel at launch).
#pragma once

#include "core/models/stream_item.h"
#include "core/models/viewer_profile.h"
#include "framework/cells.h"
#include "framework/qml_container.h"
#include "profile_flows.h"
#include "profile_list_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

class ProfilesManagementViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(tavoro::ProfileListModel *profiles READ profiles CONSTANT)
    Q_PROPERTY(tavoro::ProfileFlows *flows READ flows CONSTANT)
    Q_PROPERTY(bool switching READ switching NOTIFY switchingChanged)
    // the two option lists below are not CellListModels: a short closed picker takes them whole
    Q_PROPERTY(QVariantList startupProfileOptions READ startupProfileOptions NOTIFY startupChanged)
    Q_PROPERTY(QString startupProfileValue READ startupProfileValue NOTIFY startupChanged)
    Q_PROPERTY(bool showStartupChannel READ showStartupChannel NOTIFY startupChanged)
    Q_PROPERTY(QVariantList startupChannelOptions READ startupChannelOptions NOTIFY startupChanged)
    Q_PROPERTY(QString startupChannelValue READ startupChannelValue NOTIFY startupChanged)
    Q_PROPERTY(QString startupFootnote READ startupFootnote NOTIFY startupChanged)

public:
    explicit ProfilesManagementViewModel(QObject *parent = nullptr);
    explicit ProfilesManagementViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~ProfilesManagementViewModel() override;

    ProfileListModel *profiles() const { return m_profiles; }
    ProfileFlows *flows() const { return m_flows; }
    bool switching() const { return m_switching; }

    // "Watching · Playlist configured", "No playlist yet"
    static QString profileStatusText(const ViewerProfile &profile, bool active);

    Q_INVOKABLE void switchTo(const QString &profileId);
    Q_INVOKABLE void openPlaylist(const QString &profileId);
    Q_INVOKABLE void edit(const QString &profileId);
    Q_INVOKABLE void reset(const QString &profileId);
    Q_INVOKABLE void remove(const QString &profileId);
    Q_INVOKABLE void add();

    // Options are maps of "value" and "label".
    QVariantList startupProfileOptions() const;
    QString startupProfileValue() const;
    Q_INVOKABLE void chooseStartupProfile(const QString &value);
    bool showStartupChannel() const;
    QVariantList startupChannelOptions() const;
    QString startupChannelValue() const;
    QString startupFootnote() const;
    Q_INVOKABLE void chooseStartupChannel(const QString &value);

    QCoro::Task<> switchToTask(ViewerProfile profile);

Q_SIGNALS:
    void switchingChanged();
    void startupChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void init();
    void rebuildRows();
    std::optional<ViewerProfile> profileById(const QString &id) const;
    std::optional<ViewerProfile> activeListedProfile() const;
    template<typename Flow>
    void runFlow(const QString &profileId, Flow flow);
    QCoro::Task<> loadChannelCandidates();

    fw::ProviderContainer *m_cells{nullptr};
    ProfileListModel *m_profiles;
    ProfileFlows *m_flows{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
    bool m_switching{false};
    QList<StreamItem> m_channelCandidates;
    bool m_candidatesFromFavorites{false};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
