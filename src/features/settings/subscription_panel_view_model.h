// The "Profiles & playlists" panel: the active profile's playlist card (where it comes from,
// whether its server answers and how fast, the account facts a panel reports), its actions
// (copy its links, remove it), and the refresh settings (frequency, refresh now, cancel).
// The server check runs when a playlist is shown and again when its address or user changes;
// a newer check always wins over an older one still on its way.
#pragma once

#include "core/api/playlist_health.h"
#include "core/models/credential.h"
#include "core/models/viewer_profile.h"
#include "settings_panel_view_model.h"

#include <QDateTime>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

class SubscriptionPanelViewModel : public SettingsPanelViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCredential READ hasCredential NOTIFY changed)
    // The embedded profiles list; empty when no family serves it (the panel then links to the page).
    Q_PROPERTY(QUrl profilesPanelSource READ profilesPanelSource CONSTANT)
    // The start-up choices shown under it; empty when no family serves them.
    Q_PROPERTY(QUrl startupSectionSource READ startupSectionSource CONSTANT)
    Q_PROPERTY(bool isM3u READ isM3u NOTIFY changed)
    Q_PROPERTY(QString serverUrl READ serverUrl NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    // "checking", "online", "slow", "unreachable"
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(QString expirationText READ expirationText NOTIFY statusChanged)
    // "", "expired" or "soon"
    Q_PROPERTY(QString expirationAccent READ expirationAccent NOTIFY statusChanged)
    Q_PROPERTY(QString connectionsText READ connectionsText NOTIFY statusChanged)
    Q_PROPERTY(bool removing READ removing NOTIFY removingChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    // -1 when no refresh runs, 0 while its progress is unknown
    Q_PROPERTY(double refreshProgress READ refreshProgress NOTIFY changed)
    Q_PROPERTY(QString refreshStatusText READ refreshStatusText NOTIFY changed)

public:
    using Probe = std::function<QCoro::Task<PlaylistHealth>(Credential)>;

    explicit SubscriptionPanelViewModel(QObject *parent = nullptr);
    explicit SubscriptionPanelViewModel(fw::ProviderContainer &cells, Probe probe = {}, QObject *parent = nullptr);
    ~SubscriptionPanelViewModel() override;

    bool hasCredential() const { return m_credential.has_value(); }
    QUrl profilesPanelSource() const;
    QUrl startupSectionSource() const;
    bool isM3u() const { return m_credential && m_credential->isM3u(); }
    QString serverUrl() const { return m_credential ? m_credential->baseUrl() : QString(); }
    QString username() const { return m_credential && !m_credential->isM3u() ? m_credential->username : QString(); }
    QString status() const { return m_status; }
    QString statusText() const;
    QString expirationText() const;
    QString expirationAccent() const;
    QString connectionsText() const;
    bool removing() const { return m_removing; }
    bool refreshing() const;
    double refreshProgress() const;
    QString refreshStatusText() const;

    // Ignored while a check runs.
    Q_INVOKABLE void checkServer();
    Q_INVOKABLE void copyM3uUrl();
    Q_INVOKABLE void copyPlayerApiUrl();
    // The add action: the dialog for a profile saved to the account, else the profiles page
    // (through `profilesPageRequested`), where the profile is saved first.
    Q_INVOKABLE void addPlaylist();
    Q_INVOKABLE void editPlaylist();
    // After the confirmation; ignored while a removal runs.
    Q_INVOKABLE void removePlaylist();
    Q_INVOKABLE void refreshNow();
    Q_INVOKABLE void cancelRefresh();

    QVariantList options(const QString &row) const override;
    QString value(const QString &row) const override;

    QCoro::Task<> checkServerTask();
    QCoro::Task<> removePlaylistTask();

Q_SIGNALS:
    void statusChanged();
    void removingChanged();
    void profilesPageRequested();
    void refreshEnded();

protected:
    void watchCells() override;
    void apply(const QString &row, const QString &value) override;

private:
    void credentialChanged(const std::optional<Credential> &next);
    std::optional<ViewerProfile> actionProfile() const;
    void copy(const QString &labelKey, const QString &url);

    Probe m_probe;
    std::optional<Credential> m_credential;
    QString m_status{QStringLiteral("checking")};
    std::optional<qint64> m_latencyMs;
    std::optional<XtreamAccountInfo> m_accountInfo;
    quint64 m_probeGeneration{0};
    bool m_removing{false};
    bool m_wasRefreshing{false};
    std::vector<fw::Subscription> m_own;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

// The expiry as the card shows it: "Mar 7, 2026" in English; "Not provided" without one.
QString providerExpirationText(const std::optional<XtreamAccountInfo> &info, const QLocale &locale, const QString &unavailable);
// "expired" before today, "soon" within 7 days, else empty.
QString providerExpirationAccent(const std::optional<XtreamAccountInfo> &info, const QDateTime &now);

} // namespace tavoro
