// The storage panel: the folder downloads go to (the one in use, choosing another, back to the
// default, opening it) and clearing the caches the app can build again.
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavoro {

class StoragePanelViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // the folder in use, absolute; empty while it is worked out or when that failed
    Q_PROPERTY(QString effectivePath READ effectivePath NOTIFY changed)
    Q_PROPERTY(bool ownFolder READ ownFolder NOTIFY changed)
    Q_PROPERTY(bool clearing READ clearing NOTIFY clearingChanged)

public:
    explicit StoragePanelViewModel(QObject *parent = nullptr);
    explicit StoragePanelViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~StoragePanelViewModel() override;

    QString effectivePath() const;
    bool ownFolder() const;
    bool clearing() const { return m_clearing; }

    // Opens the folder in use in the file browser; nothing while it is unknown.
    Q_INVOKABLE void openFolder();
    // The folder chooser's answer (a file URL or a path); an empty one changes nothing.
    Q_INVOKABLE void chooseFolder(const QString &choice);
    Q_INVOKABLE void useDefaultFolder();
    // After the confirmation; a second request while one runs is ignored.
    Q_INVOKABLE void clearCache();
    QCoro::Task<> clearCacheTask();
    QCoro::Task<> openFolderTask();

Q_SIGNALS:
    void changed();
    void clearingChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void setFolder(const std::optional<QString> &folder, const QString &doneKey);

    fw::ProviderContainer *m_cells{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
    bool m_clearing{false};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
