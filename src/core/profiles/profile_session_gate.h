// The profile session gate: confirmed once the user opened a profile in this run. The router
// listens to it; kept free of the cell machinery so moc reads it alone.
#pragma once

#include <QObject>

namespace tavoro {

class ProfileSessionNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool confirmed READ confirmed NOTIFY changed)

public:
    using QObject::QObject;
    bool confirmed() const { return m_confirmed; }
    Q_INVOKABLE void confirmSession();
    void resetSession();

Q_SIGNALS:
    void changed();

private:
    bool m_confirmed{false};
};

} // namespace tavoro
