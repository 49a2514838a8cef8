/*
 * A zero-interval timer loads the listed QML files one after another, each tick reading one into a
 * component kept as a child. Turns begin only once the QML object is complete, and a changed list
 * starts them again from the first file. Components from earlier lists stay in memory.
 */
#include "types_in_turns.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimerEvent>

namespace tavoro::fw {

TypesInTurns::TypesInTurns(QObject *parent)
    : QObject(parent)
{
}

void TypesInTurns::setSources(const QList<QUrl> &sources)
{
    if (m_sources == sources)
        return;
    m_sources = sources;
    Q_EMIT sourcesChanged();
    if (m_complete)
        restart();
}

void TypesInTurns::componentComplete()
{
    m_complete = true;
    restart();
}

void TypesInTurns::restart()
{
    if (m_read != 0) {
        m_read = 0;
        Q_EMIT readCountChanged();
    }
    // the first turn comes after what is already waiting (the page's first frame)
    if (m_sources.isEmpty())
        m_turn.stop();
    else
        m_turn.start(0, this);
}

void TypesInTurns::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_turn.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    readNext();
}

void TypesInTurns::readNext()
{
    if (m_read >= m_sources.size()) {
        m_turn.stop();
        return;
    }
    QQmlEngine *engine = qmlEngine(this);
    QQmlContext *context = qmlContext(this);
    // An object created outside QML has no engine or context to load with, so its turns end here.
    if (!engine || !context) {
        m_turn.stop();
        return;
    }
    const QUrl url = context->resolvedUrl(m_sources.at(m_read));
    auto *component = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, this);
    if (component->isError())
        qWarning().noquote() << "[TYPES] could not read" << url.toString() << component->errorString();
    m_kept.append(component);
    ++m_read;
    if (m_read >= m_sources.size())
        m_turn.stop();
    // Emitted last because a handler may set sources: that restarts the turns from 0, and a count
    // or stop after it would disturb the new run.
    Q_EMIT readCountChanged();
}

} // namespace tavoro::fw
