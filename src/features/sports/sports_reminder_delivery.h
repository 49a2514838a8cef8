// How a due match reminder reaches the viewer on the desktop: a notification of the desktop's
// notification service (org.freedesktop.Notifications on the session bus) with an action that
// opens the match, or, when no such service runs, a note inside the app with the same action.
#pragma once

#include "core/sports_data/sports_reminders.h"

#include <QObject>

#include <memory>

namespace tavoro {

class DesktopSportsReminderDelivery final : public QObject, public SportsReminderDelivery {
    Q_OBJECT
public:
    DesktopSportsReminderDelivery();
    ~DesktopSportsReminderDelivery() override;
    void deliver(const SportsReminderRequest &request, std::function<void(const QString &id)> tapped) override;
    // Whether a notification service answered on the session bus.
    bool usesDesktopNotifications() const;

private Q_SLOTS:
    void onActionInvoked(uint notification, const QString &action);

private:
    bool notifyOnDesktop(const SportsReminderRequest &request);
    void noteInApp(const SportsReminderRequest &request);

    QHash<uint, QString> m_shown;
    std::function<void(const QString &)> m_tapped;
    bool m_connected{false};
};

// The location a note's action opens: handled by the sports family (sets the pending tap).
QString sportsReminderNoteLocation(const QString &id);

} // namespace tavoro
