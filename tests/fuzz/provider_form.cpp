// What the user types into the provider dialog: server, user name, password and an M3U link,
// read in either mode. Whatever is read fills the form again and reads back as the same account,
// so an unchanged form is recognised as unchanged; the filled M3U text never shows a panel's
// password in the clear.

#include "features/settings/provider_credential_form.h"
#include "fuzz_support.h"

#include <QUrl>
#include <QUrlQuery>

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QString> parts = fuzz::texts(data, size, 4);
    const ProviderFormTexts typed{parts[0], parts[1], parts[2], parts[3]};
    for (const auto mode : {ProviderInputMode::xtream, ProviderInputMode::m3u}) {
        const std::optional<Credential> read = readProviderCredential(mode, typed);
        if (!read)
            continue;
        const QUrl server(read->serverUrl);
        fuzz::check(server.scheme() == QLatin1String("http") || server.scheme() == QLatin1String("https"),
                    "only web addresses are read");
        fuzz::check(!server.host().isEmpty(), "a read address has a host");
        fuzz::check(mode == ProviderInputMode::m3u || !read->isM3u(), "the Xtream mode reads a panel");
        // the dialog reads the M3U text with the hidden password put back
        ProviderFormTexts filled = providerFormTexts(read);
        filled.m3u = revealProviderM3uText(filled.m3u, read);
        const std::optional<Credential> again = readProviderCredential(providerInputModeFor(read), filled);
        fuzz::check(again.has_value(), "a read account fills a form that reads again");
        fuzz::check(sameSavedCredential(*read, *again), "a read account reads back as the same one");
        // the panel's own link names the password in its "password" item alone (the server's
        // or the user's name may hold the same letters)
        if (!read->isM3u() && !read->password.isEmpty()) {
            const QString value = QUrlQuery(QUrl(providerFormTexts(read).m3u)).queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
            fuzz::check(value != read->password, "the M3U text hides the panel's password");
        }
        // the dialog refuses a blank user name or password before it reads anything
        if (!read->isM3u() && !read->username.isEmpty() && !read->password.isEmpty()) {
            const auto link = readProviderCredential(ProviderInputMode::m3u, filled);
            fuzz::check(link && sameSavedCredential(*read, *link), "a panel's own link reads back as the panel");
        }
    }
    providerM3uFallbackLink(typed.m3u);
    return 0;
}
