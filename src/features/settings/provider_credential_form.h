// The provider dialog's form as a credential: the texts a credential fills it with, reading the
// texts back (an Xtream panel, a panel's M3U link or a plain M3U link), and when a read credential
// is the one the dialog was opened with.
#pragma once

#include "core/models/credential.h"

#include <QString>

#include <optional>

namespace tavoro {

enum class ProviderInputMode { xtream = 0, m3u = 1 };

struct ProviderFormTexts {
    QString server;
    QString username;
    QString password;
    QString m3u;
};

// What stands in the M3U text for a password it carries: the field shows the link, never the
// password in the clear.
inline constexpr auto kProviderHiddenSecret = u"••••••";

// Empty texts without a credential; an Xtream credential also fills the M3U text with its
// M3U-plus link, so switching modes shows the same account. A password inside an M3U text (the
// panel's, or one an M3U link carries in its address or its query) is shown hidden.
ProviderFormTexts providerFormTexts(const std::optional<Credential> &credential);
// The M3U text with the hidden password of the edited credential put back, ready to be read.
QString revealProviderM3uText(const QString &text, const std::optional<Credential> &edited);
ProviderInputMode providerInputModeFor(const std::optional<Credential> &credential);

// None when the text of the mode cannot be read as an address; other failures are thrown.
std::optional<Credential> readProviderCredential(ProviderInputMode mode, const ProviderFormTexts &texts);

// The normalised link of the M3U text; none when it cannot be read.
std::optional<QString> providerM3uFallbackLink(const QString &m3uText);

// Same panel account (address, user, password) or same M3U link; never across kinds.
bool sameSavedCredential(const Credential &a, const Credential &b);

} // namespace tavoro
