// Whether a failure comes from the user's network or from a server other than ours: such
// failures are reported as warnings, not as application errors.
#pragma once

#include <QString>

#include <exception>

namespace tavoro {

// Marker for error types that are always environmental.
class EnvironmentalFailure {
public:
    virtual ~EnvironmentalFailure() = default;
};

// An error that wraps another and exposes it.
class CausedFailure {
public:
    virtual ~CausedFailure() = default;
    virtual std::exception_ptr causeError() const = 0;
};

// The host of the backend the app really talks to (configuration included); a failing answer
// from it is ours, from any other host it is environmental. Start-up sets it.
void setEffectiveBackendHost(const QString &host);
QString effectiveBackendHost();

bool isEnvironmentalFailure(const std::exception_ptr &error);

} // namespace tavoro
