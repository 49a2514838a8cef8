#include "provider_credential_form.h"

namespace tavoro {

ProviderFormTexts providerFormTexts(const std::optional<Credential> &credential)
{
    if (!credential)
        return {};
    ProviderFormTexts texts{credential->baseUrl(), credential->username, credential->password, {}};
    texts.m3u = credential->isM3u() ? credential->m3uUrl.value_or(QString()) : credential->m3uPlusPlaylistUrl();
    return texts;
}

ProviderInputMode providerInputModeFor(const std::optional<Credential> &credential)
{
    return credential && credential->isM3u() ? ProviderInputMode::m3u : ProviderInputMode::xtream;
}

std::optional<Credential> readProviderCredential(ProviderInputMode mode, const ProviderFormTexts &texts)
{
    try {
        if (mode == ProviderInputMode::xtream)
            return Credential::fromXtreamInput(texts.server, texts.username, texts.password);
        try {
            return Credential::fromM3uPlaylistUrl(texts.m3u);
        } catch (const CredentialFormatError &) {
            return Credential::m3uList(texts.m3u);
        }
    } catch (const CredentialFormatError &) {
        return std::nullopt;
    }
}

std::optional<QString> providerM3uFallbackLink(const QString &m3uText)
{
    try {
        return Credential::m3uList(m3uText).m3uUrl;
    } catch (const CredentialFormatError &) {
        return std::nullopt;
    }
}

bool sameSavedCredential(const Credential &a, const Credential &b)
{
    if (a.isM3u() != b.isM3u())
        return false;
    if (a.isM3u())
        return a.m3uUrl == b.m3uUrl;
    return a.baseUrl() == b.baseUrl() && a.username == b.username && a.password == b.password;
}

} // namespace tavoro
