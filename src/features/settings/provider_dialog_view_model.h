// The provider dialog of one viewer profile: the form (mode and four texts), its validation, the
// submit that checks the account with the provider, stores it on the account and on the device,
// makes it active for the active profile and follows the forced refresh that comes after.
// Closing the dialog never stops a submit that has started: only the refresh and the notices
// are left out once it is no longer shown.
#pragma once

#include "core/models/credential.h"
#include "core/models/viewer_profile.h"
#include "framework/cells.h"
#include "provider_credential_form.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

class ProviderDialogViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by showEditProviderDialog")
    Q_PROPERTY(bool hasProfile READ hasProfile CONSTANT)
    Q_PROPERTY(QString profileName READ profileName CONSTANT)
    // false while setting up a playlist that does not exist yet
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(int mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QString serverText READ serverText WRITE setServerText NOTIFY formChanged)
    Q_PROPERTY(QString usernameText READ usernameText WRITE setUsernameText NOTIFY formChanged)
    Q_PROPERTY(QString passwordText READ passwordText WRITE setPasswordText NOTIFY formChanged)
    Q_PROPERTY(QString m3uText READ m3uText WRITE setM3uText NOTIFY formChanged)
    Q_PROPERTY(QString serverError READ serverError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString m3uError READ m3uError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY busyChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY busyChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(double syncProgress READ syncProgress NOTIFY syncChanged)
    Q_PROPERTY(QString syncLabel READ syncLabel NOTIFY syncChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY closed)

public:
    // How long its toasts show.
    static constexpr int kSavedNoticeMs = 4000;
    static constexpr int kFallbackNoticeMs = 6000;

    ProviderDialogViewModel(fw::ProviderContainer &cells, std::optional<Credential> edited,
                            std::optional<ViewerProfile> profile, QObject *parent = nullptr);
    ~ProviderDialogViewModel() override;

    bool hasProfile() const { return m_profile.has_value(); }
    QString profileName() const { return m_profile ? m_profile->name : QString(); }
    bool editing() const { return m_edited.has_value(); }
    int mode() const { return int(m_mode); }
    QString serverText() const { return m_texts.server; }
    QString usernameText() const { return m_texts.username; }
    QString passwordText() const { return m_texts.password; }
    QString m3uText() const { return m_texts.m3u; }
    void setServerText(const QString &text);
    void setUsernameText(const QString &text);
    void setPasswordText(const QString &text);
    void setM3uText(const QString &text);
    QString serverError() const { return m_serverError; }
    QString usernameError() const { return m_usernameError; }
    QString passwordError() const { return m_passwordError; }
    QString m3uError() const { return m_m3uError; }
    QString error() const { return m_error; }
    bool checking() const { return m_checking; }
    bool syncing() const { return m_syncing; }
    bool busy() const { return m_checking || m_syncing; }
    double syncProgress() const { return m_syncProgress; }
    QString syncLabel() const { return m_syncLabel; }
    bool shown() const { return m_shown; }

    // A press on a segment: ignored while busy or on the selected one.
    Q_INVOKABLE void chooseMode(int mode);
    // A press on the submit control: ignored while busy.
    Q_INVOKABLE void submit();
    // The frame's close control: does nothing while the account is being checked.
    Q_INVOKABLE void closeControl();
    // A click outside or Escape: closes in every state.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void modeChanged();
    void formChanged();
    void fieldErrorsChanged();
    void errorChanged();
    void busyChanged();
    void syncChanged();
    void closed();

private:
    QCoro::Task<> runSubmit();
    bool validate();
    void setBusy(bool checking, bool syncing);
    void setError(const QString &text);
    void close();
    void followRefresh();
    // Static: after a wait the model may be gone, and then no member of it may be called.
    static bool stillShown(const ProviderDialogViewModel *self, const std::shared_ptr<bool> &alive)
    {
        return *alive && self->m_shown;
    }

    fw::ProviderContainer &m_cells;
    const std::optional<Credential> m_edited;
    const std::optional<ViewerProfile> m_profile;
    ProviderInputMode m_mode{ProviderInputMode::xtream};
    ProviderFormTexts m_texts;
    QString m_serverError;
    QString m_usernameError;
    QString m_passwordError;
    QString m_m3uError;
    QString m_error;
    bool m_checking{false};
    bool m_syncing{false};
    double m_syncProgress{0};
    QString m_syncLabel;
    bool m_shown{true};
    bool m_submitRunning{false};
    fw::Subscription m_refreshSubscription;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
