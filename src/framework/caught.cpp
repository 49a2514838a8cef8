#include "caught.h"

#include "scrubber.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace tavoro::fw {

namespace {
// Categories live as long as the process; QLoggingCategory keeps the name pointer, so names
// are string literals. The table is never destroyed: a failure logged by another static's
// destructor still finds its category, and the categories stay reachable to the end (a table
// destroyed at exit left each of them unowned, a leak).
const QLoggingCategory &categoryNamed(const char *name)
{
    static QMutex mutex;
    static auto *const categories = new QHash<QByteArray, QLoggingCategory *>;
    const QMutexLocker lock(&mutex);
    auto &slot = (*categories)[QByteArray(name)];
    if (!slot)
        slot = new QLoggingCategory(name);
    return *slot;
}

QString demangled(const char *mangled)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    const QString full = status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(mangled);
    return full.section(QStringLiteral("::"), -1);
}
} // namespace

QString caughtKind(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("none");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return demangled(typeid(e).name());
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        return type ? demangled(type->name()) : QStringLiteral("unknown");
    }
}

void logCaught(const char *category, const char *where, std::exception_ptr error)
{
    QString message;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            message = scrubSensitiveText(QString::fromUtf8(e.what()));
        } catch (...) {
            // a non-standard failure carries no text; its kind is all there is to log
            message = QStringLiteral("-");
        }
    }
    qCWarning(categoryNamed(category)).noquote() << where << "failed:" << caughtKind(error) << message;
}

} // namespace tavoro::fw
