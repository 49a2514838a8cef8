/*
 * Supplies the client and service of the active account and replaces them when its credential
 * changes. Both builders watch the credential, and the service also watches the client, so a new
 * credential reaches both; an equal one stops in CredentialNotifier::set and disturbs nothing.
 * Without a credential both are null.
 */
#include "xtream_providers.h"

namespace tavoro {

bool sameCredential(const std::optional<Credential> &a, const std::optional<Credential> &b)
{
    // Two absent credentials count as equal, one absent and one present do not.
    if (!a || !b)
        return !a && !b;
    return a->serverUrl == b->serverUrl && a->username == b->username && a->password == b->password &&
           a->port == b->port && a->type == b->type && a->m3uUrl == b->m3uUrl;
}

void CredentialNotifier::set(std::optional<Credential> credential)
{
    if (sameCredential(state(), credential))
        return;
    setState(std::move(credential));
}

std::shared_ptr<XtreamClient> buildXtreamClient(fw::Ref &ref)
{
    const std::optional<Credential> credential = ref.watch(credentialProvider);
    if (!credential)
        return nullptr;
    // Looked up by account key, so a client rebuilt for the same account shares the throttle
    // already in place.
    std::shared_ptr<XtreamThrottle> throttle = ref.watch(xtreamThrottleProvider(xtreamAccountKey(*credential)));
    return std::make_shared<XtreamClient>(credential->baseUrl(), XtreamClientOptions{.throttle = std::move(throttle)});
}

std::shared_ptr<XtreamService> buildXtreamService(fw::Ref &ref)
{
    const std::optional<Credential> credential = ref.watch(credentialProvider);
    std::shared_ptr<XtreamClient> client = ref.watch(xtreamClientProvider);
    if (!credential || !client)
        return nullptr;
    return std::make_shared<XtreamService>(std::move(client), *credential);
}

template class fw::detail::ValueNode<std::optional<Credential>>;
template class fw::detail::NotifierNode<CredentialNotifier, void>;
template class fw::detail::SingleProvider<fw::detail::NotifierNode<CredentialNotifier, void>>;

} // namespace tavoro
