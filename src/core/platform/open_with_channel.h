// The caller side of the host's "open_with" channel: list the players able to open a stream
// file, and open the file with one of them.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace tavoro {

namespace openwith {
inline const QString kChannel = QStringLiteral("com.corvane.corvane/open_with");
inline const QString kListStreamPlayers = QStringLiteral("listStreamPlayers");
inline const QString kOpenWithApplication = QStringLiteral("openWithApplication");
} // namespace openwith

// A failure the host reported with a code ("bad_args", "open_failed") and maybe a message.
class PlatformChannelError : public std::runtime_error {
public:
    PlatformChannelError(QString code, QString message)
        : std::runtime_error(message.toStdString()), m_code(std::move(code)), m_message(std::move(message))
    {
    }
    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};

class OpenWithChannel {
public:
    virtual ~OpenWithChannel() = default;
    // Throws PlatformChannelError for refusals, anything else when nobody answers.
    virtual QCoro::Task<QVariant> invoke(QString method, QVariantMap arguments) = 0;
};

} // namespace tavoro
