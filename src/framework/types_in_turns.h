// Reads the types of a page's parts (QML files with all they use) on the UI thread, one file per
// turn of the event loop, in the order given. A page that names its parts' types reads them with
// its own, in one stretch of its first open; with their files named here, each part's Loader is
// given its file once readCount has passed it. The Loader, between frames or not, then finds the
// type read: a type first read by an asynchronous Loader is read on Qt's loader thread, which,
// while the UI thread read others, crashed Qt 6.4's type loader. The read types are kept while
// this object lives.
//   TypesInTurns { id: types; sources: ["Header.qml", "Body.qml"] }
//   Loader { asynchronous: true; source: types.readCount > 1 ? "Body.qml" : "" }
#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

namespace tavoro::fw {

class TypesInTurns : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // relative to the file that names them
    Q_PROPERTY(QList<QUrl> sources READ sources WRITE setSources NOTIFY sourcesChanged)
    // how many of sources, from the first, are read (a file that failed counts: its Loader tells)
    Q_PROPERTY(int readCount READ readCount NOTIFY readCountChanged)

public:
    explicit TypesInTurns(QObject *parent = nullptr);

    QList<QUrl> sources() const { return m_sources; }
    void setSources(const QList<QUrl> &sources);
    int readCount() const { return m_read; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void sourcesChanged();
    void readCountChanged();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void restart();
    void readNext();

    QList<QUrl> m_sources;
    QList<QQmlComponent *> m_kept;
    int m_read{0};
    bool m_complete{false};
    QBasicTimer m_turn;
};

} // namespace tavoro::fw
