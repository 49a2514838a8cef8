// When a failed cell is computed again: client errors (4xx but 408 and 429) never, programming
// errors and failures of another cell never, otherwise after 200 ms then 400 ms, then no more.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace tavoro {

// Lets an error type from another layer (e.g. the account backend's) report its HTTP status.
using HttpStatusReader = std::function<std::optional<int>(const std::exception_ptr &)>;
void addHttpStatusReader(HttpStatusReader reader);

std::optional<int> httpStatusOfError(const std::exception_ptr &error);

// Thrown by a cell to say only that a cell it depends on failed.
class DependencyCellFailed : public std::exception {
public:
    const char *what() const noexcept override { return "a dependency failed"; }
};

std::optional<std::chrono::milliseconds> appProviderRetry(int retryCount, const std::exception_ptr &error);

} // namespace tavoro
