// The release-notes dialogs' state: the prompt after an update (run when the shell asks for it,
// shown only while the shell's route is current) and the history the settings screen opens.
// Notes reach QML as {version, lines: [{text, accent}]} maps; accent is a palette slot or -1.
#pragma once

#include "core/backend/backend_records.h"
#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavoro {

class ReleaseNotesModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set by the view: nothing covers the shell (no full-screen route, no dialog).
    Q_PROPERTY(bool routeIsCurrent READ routeIsCurrent WRITE setRouteIsCurrent NOTIFY routeIsCurrentChanged)
    Q_PROPERTY(bool updateOpen READ updateOpen NOTIFY updateChanged)
    Q_PROPERTY(QVariantMap updateNote READ updateNote NOTIFY updateChanged)
    Q_PROPERTY(bool historyOpen READ historyOpen NOTIFY historyChanged)
    Q_PROPERTY(bool historyLoading READ historyLoading NOTIFY historyChanged)
    // not a CellListModel: loaded once per opening and shown whole by the notes dialog the prompt shares
    Q_PROPERTY(QVariantList historyNotes READ historyNotes NOTIFY historyChanged)

public:
    explicit ReleaseNotesModel(QObject *parent = nullptr);
    ReleaseNotesModel(fw::ProviderContainer &container, std::function<QString()> languageCode, QObject *parent = nullptr);
    ~ReleaseNotesModel() override;

    bool routeIsCurrent() const { return m_routeIsCurrent; }
    void setRouteIsCurrent(bool current);
    bool updateOpen() const { return m_updateOpen; }
    QVariantMap updateNote() const { return m_updateNote; }
    bool historyOpen() const { return m_historyOpen; }
    bool historyLoading() const { return m_historyLoading; }
    QVariantList historyNotes() const { return m_historyNotes; }

    // The update dialog's actions.
    Q_INVOKABLE void closeUpdate();
    Q_INVOKABLE void muteAndClose();
    Q_INVOKABLE void openHistory();
    Q_INVOKABLE void closeHistory();

    static QVariantMap noteMap(const ReleaseNote &note);
    QCoro::Task<> runPrompt();

Q_SIGNALS:
    void routeIsCurrentChanged();
    void updateChanged();
    void historyChanged();

private:
    ReleaseNotesModel(std::function<QString()> languageCode, QObject *parent);
    void takeContainer(fw::ProviderContainer &cells) override;
    QCoro::Task<> loadHistory();

    fw::ProviderContainer *m_container{nullptr};
    std::function<QString()> m_languageCode;
    std::vector<fw::Subscription> m_subscriptions;
    bool m_routeIsCurrent{true};
    bool m_updateOpen{false};
    QVariantMap m_updateNote;
    bool m_historyOpen{false};
    bool m_historyLoading{false};
    QVariantList m_historyNotes;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
