/*
 * Decides whether a failed cell is computed again and after what delay, from the retry count and
 * the thrown exception. An HTTP status is judged first, then the count and the exception's type.
 * Readers added through addHttpStatusReader extend the status lookup to error types this layer
 * does not know.
 */
#include "provider_retry_policy.h"

#include "framework/caught.h"
#include "framework/http_error.h"

#include <algorithm>
#include <typeinfo>
#include <variant>
#include <vector>

namespace tavoro {

namespace {

std::vector<HttpStatusReader> &retryStatusReaders()
{
    // Built on first use, so a reader can be added even while other files' static objects are
    // still being initialised.
    static std::vector<HttpStatusReader> readers;
    return readers;
}

bool retryIsProgrammingError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::logic_error &) {
        return true;
    } catch (const std::bad_cast &) {
        // std::bad_cast and std::bad_variant_access do not derive from std::logic_error, so each
        // needs its own handler.
        return true;
    } catch (const std::bad_variant_access &) {
        return true;
    } catch (...) {
        return false;
    }
}

bool retryIsDependencyFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DependencyCellFailed &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void addHttpStatusReader(HttpStatusReader reader)
{
    retryStatusReaders().push_back(std::move(reader));
}

std::optional<int> httpStatusOfError(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    if (const auto e = fw::failureAs<fw::HttpError>(error))
        return e->statusCode();
    // Asked in the order they were added; the first reader that returns a status wins.
    for (const auto &reader : retryStatusReaders())
        if (auto status = reader(error))
            return status;
    return std::nullopt;
}

std::optional<std::chrono::milliseconds> appProviderRetry(int retryCount, const std::exception_ptr &error)
{
    if (const auto status = httpStatusOfError(error)) {
        // 408, 429 and statuses outside 4xx are not settled here; they go on to the count and type
        // checks.
        if (*status >= 400 && *status <= 499 && *status != 408 && *status != 429)
            return std::nullopt;
    }
    if (retryCount >= 2 || retryIsDependencyFailure(error) || retryIsProgrammingError(error))
        return std::nullopt;
    // Count 0 gives 200 ms and count 1 gives 400 ms; the lower clamp keeps a negative count from
    // becoming a negative shift, which is undefined.
    const auto delay = std::chrono::milliseconds(200) * (1 << std::clamp(retryCount, 0, 5));
    return std::min(delay, std::chrono::milliseconds(6400));
}

} // namespace tavoro
