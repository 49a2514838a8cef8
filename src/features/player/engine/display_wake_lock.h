// Keeps the display awake while held: asks the desktop's screen saver (D-Bus) to hold off
// when a session bus answers; otherwise does nothing.
#pragma once

#include <QObject>

namespace tavoro {

class DisplayWakeLock : public QObject {
    Q_OBJECT
public:
    explicit DisplayWakeLock(QObject *parent = nullptr);
    ~DisplayWakeLock() override;

    void setHeld(bool held);
    bool held() const { return m_held; }

private:
    void inhibit();
    void uninhibit();

    bool m_held{false};
    quint32 m_cookie{0};
    bool m_cookieValid{false};
    bool m_requestInFlight{false};
};

} // namespace tavoro
