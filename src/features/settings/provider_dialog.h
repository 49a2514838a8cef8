// Opening the provider dialog: which credential it edits for a profile, and the one place in the
// window where it is shown (a QML layer binds to ProviderDialogHost.dialog).
#pragma once

#include "core/models/credential.h"
#include "core/models/viewer_profile.h"
#include "framework/cells.h"
#include "provider_dialog_view_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tavoro {

// The credential the dialog of a profile opens with: without a profile the active one; for a
// profile the account says has a playlist, the device's copy (or, for the active profile, the
// active credential); none when the account says it has none, whatever the device holds.
std::optional<Credential> providerDialogCredential(fw::ProviderContainer &cells, const std::optional<ViewerProfile> &profile);

// Opens the dialog for the profile (the active one when none is given) and completes when it has
// closed.
QCoro::Task<> showEditProviderDialog(fw::ProviderContainer &cells, std::optional<ViewerProfile> profile = std::nullopt);

class ProviderDialogHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tavoro::ProviderDialogViewModel *dialog READ dialog NOTIFY dialogChanged)

public:
    static ProviderDialogHost *instance();
    static ProviderDialogHost *create(QQmlEngine *, QJSEngine *);

    ProviderDialogViewModel *dialog() const { return m_dialog; }
    // Shows the dialog until it closes; a dialog still shown is dismissed first. The opener
    // deletes it.
    void present(ProviderDialogViewModel *dialog);

Q_SIGNALS:
    void dialogChanged();

private:
    ProviderDialogHost() = default;
    QPointer<ProviderDialogViewModel> m_dialog;
};

} // namespace tavoro
