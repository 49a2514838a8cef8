// The flows that change viewer profiles: create or edit (through the editor page), give a
// playlist, reset a profile's data, delete a profile. Changes go to the account first and then
// to the device; a failed account step stops the flow with a message and leaves the device as
// it was. The page that runs a flow shows the editor and the confirmations this object asks for.
#pragma once

#include "core/models/credential.h"
#include "core/models/viewer_profile.h"
#include "framework/cells.h"
#include "profile_editor_view_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

class ProfileFlows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a profile page's view model")
    Q_PROPERTY(tavoro::ProfileEditorViewModel *editor READ editor NOTIFY editorChanged)
    Q_PROPERTY(QString confirmKind READ confirmKind NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmProfileName READ confirmProfileName NOTIFY confirmChanged)
    // The profile asked about is on the signed-in account: deleting it deletes it on every device.
    Q_PROPERTY(bool confirmOnAccount READ confirmOnAccount NOTIFY confirmChanged)

public:
    ProfileFlows(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~ProfileFlows() override;

    ProfileEditorViewModel *editor() const { return m_editor; }
    // "reset" or "delete" while a confirmation is asked, else empty.
    QString confirmKind() const { return m_confirmKind; }
    QString confirmProfileName() const { return m_confirmProfileName; }
    bool confirmOnAccount() const { return m_confirmOnAccount; }
    Q_INVOKABLE void answerConfirm(bool yes);

    // None creates a profile (refused at the limit of five).
    QCoro::Task<> openProfileEditor(std::optional<ViewerProfile> profile);
    QCoro::Task<> openProfilePlaylistEditor(ViewerProfile profile);
    QCoro::Task<> confirmClearProfileData(ViewerProfile profile);
    QCoro::Task<> confirmDeleteProfile(ViewerProfile profile);
    QCoro::Task<bool> copyProfilePlaylistToProfile(ViewerProfile source, ViewerProfile target);

    // The first stored profile (linked or not) with a playlist on the device or the account.
    std::optional<ViewerProfile> firstProfileWithPlaylist() const;

Q_SIGNALS:
    void editorChanged();
    void confirmChanged();
    void confirmAnswered(bool yes);

private:
    bool mounted() const { return *m_alive; }
    QCoro::Task<std::optional<ProfileEditorResult>> pushProfileEditor(std::optional<ViewerProfile> profile,
                                                                     std::optional<ViewerProfile> firstProfile,
                                                                     QSet<QString> takenNames);
    QCoro::Task<bool> askConfirmation(QString kind, ViewerProfile profile);
    QCoro::Task<std::optional<Credential>> loadProfilePlaylistCredential(ViewerProfile profile);

    fw::ProviderContainer &m_cells;
    QPointer<ProfileEditorViewModel> m_editor;
    QString m_confirmKind;
    QString m_confirmProfileName;
    bool m_confirmOnAccount{false};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
