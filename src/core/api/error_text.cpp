/*
 * Rethrows a stored exception to read its message or type, which an exception_ptr does not give
 * directly.
 */
#include "error_text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace tavoro {

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString errorTypeName(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        int status = 0;
        // The returned buffer comes from malloc and must be freed; free() accepts null.
        // "fw::HttpError" becomes "HttpError", and a name that cannot be demangled is returned as
        // it is.
        char *name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        const QString type = status == 0 && name ? QString::fromLatin1(name).section(QStringLiteral("::"), -1)
                                                 : QString::fromLatin1(typeid(e).name());
        std::free(name);
        return type;
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace tavoro
