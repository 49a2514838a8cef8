// Single-flight waits of the backend client: the framework's SharedTask.
#pragma once

#include "framework/shared_task.h"

namespace tavoro {
using fw::SharedTask;
} // namespace tavoro
