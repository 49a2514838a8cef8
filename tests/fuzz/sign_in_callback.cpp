// Request heads a browser (or anything else on this machine) sends to the sign-in listener.

#include "core/backend/loopback_callback_listener.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const auto callback = parseLoopbackRequestHead(fuzz::bytes(data, size))) {
        callback->param(QStringLiteral("state"));
        callback->param(QStringLiteral("code"));
        callback->has(QStringLiteral("error"));
    }
    return 0;
}
