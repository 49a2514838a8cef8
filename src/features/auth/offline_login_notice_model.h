// OfflineLoginNoticeModel: whether the sign-in page offers the downloads, that is when the
// backend cannot be reached and this device holds downloads. The backend is only probed while
// there are downloads to offer.
#pragma once

#include "framework/cells.h"
#include "framework/qml_cell_bridge.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

namespace tavoro {

class OfflineLoginNoticeModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    // On the application's cells.
    explicit OfflineLoginNoticeModel(QObject *parent = nullptr);
    explicit OfflineLoginNoticeModel(fw::ProviderContainer &cells, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}
    ~OfflineLoginNoticeModel() override;

    bool shown() const { return m_shown; }

Q_SIGNALS:
    void shownChanged();

private:
    void follow();
    void onDownloads(bool present);
    void update();

    fw::ProviderContainer *m_cells{nullptr};
    std::unique_ptr<fw::QmlCellBridge> m_bridge;
    // present only while the device holds downloads: watching the cell runs the probe
    fw::Subscription m_reachable;
    bool m_hasDownloads{false};
    bool m_shown{false};
};

} // namespace tavoro
