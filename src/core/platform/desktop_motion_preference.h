// Whether the desktop asks applications to keep motion down. Qt 6.4 publishes no such hint, so
// it is read from the freedesktop settings portal: GNOME's "enable-animations" and KDE's
// animation speed (a factor of 0 turns animations off). Without a portal nothing is asked.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace tavoro {

// The decision from what the desktop said; an absent value was not said.
bool reducedMotionFromDesktop(std::optional<bool> gnomeAnimationsEnabled, std::optional<double> kdeAnimationFactor);

class DesktopMotionPreference : public QObject {
    Q_OBJECT

public:
    explicit DesktopMotionPreference(QObject *parent = nullptr);

    bool reduced() const { return m_reduced; }
    // Reads the current settings and follows their changes; does nothing without a session bus.
    void watch();
    // One setting as the portal reports it (also its change signal).
    void applySetting(const QString &group, const QString &key, const QVariant &value);

Q_SIGNALS:
    void reducedChanged(bool reduced);

private:
    std::optional<bool> m_gnomeAnimations;
    std::optional<double> m_kdeFactor;
    bool m_reduced{false};
};

} // namespace tavoro
