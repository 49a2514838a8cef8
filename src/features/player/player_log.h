// The player's log category; every line that may carry an address goes through the scrubber.
#pragma once

#include "framework/scrubber.h"

#include <QLoggingCategory>

namespace tavoro {
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)

inline QString scrubbedForLog(const QString &text) { return fw::scrubUrlsInText(text); }
} // namespace tavoro
