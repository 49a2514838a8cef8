// The scrubber over texts from outside (player logs, error bodies, addresses): it never fails,
// and a secret it is given never survives in what it gives back.

#include "framework/scrubber.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto parts = fuzz::texts(data, size, 2);
    const QString &text = parts[0];
    const QString &secret = parts[1];
    fw::scrubSensitiveText(text);
    fw::scrubUrlsInText(text);
    fw::redactUrl(QUrl(text));
    const QString scrubbed = fw::scrubSecretValues(text, {secret});
    // a secret made of the mask's own stars could reappear from the mask itself
    if (secret.size() >= fw::kScrubMinSecretLength && !secret.contains(u'*'))
        fuzz::check(!scrubbed.contains(secret), "a given secret is masked");
    return 0;
}
