// Texts of a caught failure for log lines and reports: its message, and the bare name of its type
// ("HttpError") where a line names the kind of failure. Neither is scrubbed here.
#pragma once

#include <QString>

#include <exception>

namespace tavoro {

// The failure's what(), or "unknown error" for something that is not a std::exception.
QString errorText(std::exception_ptr error);
// The failure's type name without its namespaces.
QString errorTypeName(std::exception_ptr error);

} // namespace tavoro
