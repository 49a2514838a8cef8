// The cells of the active provider account: its credential, and the client and service built
// for it. The account's throttle (xtreamThrottleProvider) outlives both.
#pragma once

#include "core/models/credential.h"
#include "framework/cells.h"
#include "xtream_client.h"
#include "xtream_service.h"

#include <memory>
#include <optional>

namespace tavoro {

// Equal when every one of the six fields is equal.
bool sameCredential(const std::optional<Credential> &a, const std::optional<Credential> &b);

class CredentialNotifier : public fw::Notifier<std::optional<Credential>> {
public:
    std::optional<Credential> build() override { return std::nullopt; }
    // Publishes only a credential that differs, so an equal one rebuilds nothing.
    void set(std::optional<Credential> credential);
};

// Compiled once, in xtream_providers.cpp, instead of in every file that reads the credential.
extern template class fw::detail::ValueNode<std::optional<Credential>>;
extern template class fw::detail::NotifierNode<CredentialNotifier, void>;
extern template class fw::detail::SingleProvider<fw::detail::NotifierNode<CredentialNotifier, void>>;
inline const auto credentialProvider = fw::NotifierProvider<CredentialNotifier>({.name = "credentialProvider"});

std::shared_ptr<XtreamClient> buildXtreamClient(fw::Ref &ref);
inline const auto xtreamClientProvider =
    fw::Provider<std::shared_ptr<XtreamClient>>(&buildXtreamClient, {.name = "xtreamClientProvider"});

std::shared_ptr<XtreamService> buildXtreamService(fw::Ref &ref);
inline const auto xtreamServiceProvider =
    fw::Provider<std::shared_ptr<XtreamService>>(&buildXtreamService, {.name = "xtreamServiceProvider"});

} // namespace tavoro
