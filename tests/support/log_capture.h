// Every Qt log line written while a LogCapture lives, kept for checks such as "no line carries
// a password". Lines from any thread are kept.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace tavoro::testing {

class LogCapture {
public:
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList lines()
    {
        std::lock_guard lock(mutex());
        return store();
    }
    static void add(const QString &line)
    {
        std::lock_guard lock(mutex());
        store().append(line);
    }
    static void clear()
    {
        std::lock_guard lock(mutex());
        store().clear();
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message) { add(message); }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static QStringList &store()
    {
        static QStringList s;
        return s;
    }
    QtMessageHandler m_previous{nullptr};
};

} // namespace tavoro::testing
