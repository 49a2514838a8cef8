// What the sports window tests look up in a hub's lines.
#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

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

// Clicks the league chip of that competition (by `clickUntil`, of the window test) until the
// hub shows it with its table; false when the hub has no such league.
inline bool selectHubLeague(const std::function<QObject *()> &hub,
                            const std::function<bool(const QString &, const std::function<bool()> &)> &clickUntil, const QString &key)
{
    QObject *vm = hub();
    const QVariantList leagues = vm ? vm->property("leagues").toList() : QVariantList();
    for (int i = 0; i < leagues.size(); ++i)
        if (leagues[i].toMap().value(QStringLiteral("key")).toString() == key)
            return clickUntil(QStringLiteral("sportsLeague%1").arg(i), [&] {
                QObject *now = hub();
                return now && now->property("leagues").toList().value(i).toMap().value(QStringLiteral("selected")).toBool()
                       && now->property("hasTable").toBool();
            });
    return false;
}

} // namespace tavoro::testing
