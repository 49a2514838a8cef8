// What the sports window tests look up in a hub's lines.
#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace tavoro::testing {

// The first line of `hub` that offers a reminder: its row and fixture id; false when none does.
inline bool firstLineOfferingReminder(const QObject *hub, int &row, QString &fixtureId)
{
    const QVariantList lines = hub->property("lines").toList();
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].toMap().value(QStringLiteral("reminderOffered")).toBool()) {
            row = i;
            fixtureId = lines[i].toMap().value(QStringLiteral("id")).toString();
            return true;
        }
    return false;
}

// The football screen's view model among the screen's children; null without the screen.
inline QObject *footballHubOf(const QObject *screen)
{
    if (!screen)
        return nullptr;
    for (QObject *child : screen->children())
        if (QByteArray(child->metaObject()->className()).contains("FootballHubViewModel"))
            return child;
    return nullptr;
}

// Whether the day tab `day` of `hub` is the selected one.
inline bool daySelected(const QObject *hub, int day)
{
    return hub->property("days").toList().value(day).toMap().value(QStringLiteral("selected")).toBool();
}

} // namespace tavoro::testing
