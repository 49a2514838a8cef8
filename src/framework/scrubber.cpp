/*
 * Masks secrets in text by running a fixed list of patterns over it, one after another. Known
 * literal values are handled apart from that, by plain replacement in their raw and encoded forms.
 * The URL functions first cut a URL down to scheme, host and path, then pass the result through
 * the same patterns, so path credentials are masked there too.
 */
#include "scrubber.h"

#include <QRegularExpression>

namespace tavoro::fw {

namespace {

// The replacement refers to the pattern's groups by number, so the text around a secret is put
// back and only the secret itself turns into asterisks.
struct ScrubberRule {
    QRegularExpression pattern;
    QString replacement;
};

// Built on the first call and shared afterwards, as compiling the expressions for each text would
// be costly. The language makes this first construction thread-safe.
const std::vector<ScrubberRule> &scrubberRules()
{
    constexpr auto ci = QRegularExpression::CaseInsensitiveOption;
    static const std::vector<ScrubberRule> rules{
        {QRegularExpression(QStringLiteral(
                                R"re((^|[?&])(username|password|api_key|apikey|token|access_token|refresh_token)=[^&\s"']*)re"),
                            ci),
         QStringLiteral("\\1\\2=***")},
        // user:pass@host in any URL
        {QRegularExpression(QStringLiteral(R"re(\b([a-z][a-z0-9+.\-]*://)[^/@\s:?#]+:[^/@\s?#]*@)re"), ci),
         QStringLiteral("\\1***:***@")},
        {QRegularExpression(QStringLiteral(R"re(/(live|movie|series)/[^/?\s]+/[^/?\s]+/(\d+))re"), ci),
         QStringLiteral("/\\1/***/***/\\2")},
        {QRegularExpression(QStringLiteral(R"re((https?://[^/\s]+/)[^/?\s]+/[^/?\s]+/(\d+\.(?:ts|m3u8|mp4|mkv|avi)))re"), ci),
         QStringLiteral("\\1***/***/\\2")},
        {QRegularExpression(QStringLiteral(R"re(/timeshift/[^/?\s]+/[^/?\s]+/(\d+)/)re"), ci),
         QStringLiteral("/timeshift/***/***/\\1/")},
        {QRegularExpression(QStringLiteral(R"re(\b((?:Bearer|Basic)\s+)[A-Za-z0-9\-._~+/]+=*)re"), ci), QStringLiteral("\\1***")},
        // an API key header line, or the header inside a map ("X-Api-Key": "v")
        {QRegularExpression(QStringLiteral(R"re((\bX-Api-Key"?\s*[:=]\s*"?)[^"\s,;}]+)re"), ci), QStringLiteral("\\1***")},
        // JSON string values, with escaped quotes inside them
        {QRegularExpression(
             QStringLiteral(R"re(("(?:password|username|api_key|apikey|token|access_token|refresh_token|tmdbApiKey|tmdb_api_key)"\s*:\s*")(?:[^"\\]|\\.)*)re"), ci),
         QStringLiteral("\\1***")},
        // the same fields in JSON that sits escaped inside another JSON string (\"password\":\"x\")
        {QRegularExpression(
             QStringLiteral(R"re((\\"(?:password|username|api_key|apikey|token|access_token|refresh_token|tmdbApiKey|tmdb_api_key)\\"\s*:\s*\\")(?:[^"\\]|\\\\|\\[^"])*)re"), ci),
         QStringLiteral("\\1***")},
        {QRegularExpression(QStringLiteral(R"re(("(?:password|username)"\s*:\s*)-?\d[\d.eE+-]*)re"), ci),
         QStringLiteral("\\1***")},
    };
    return rules;
}

} // namespace

QString scrubSensitiveText(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out = text;
    // Each rule works on the output of the one before, so the order of the list is part of the
    // behaviour.
    for (const auto &rule : scrubberRules())
        out.replace(rule.pattern, rule.replacement);
    return out;
}

QString scrubSecretValues(const QString &text, const QStringList &secrets)
{
    QString out = text;
    for (const QString &secret : secrets) {
        // This also skips empty values, which would otherwise match between all characters of the
        // text.
        if (secret.size() < kScrubMinSecretLength)
            continue;
        // The secret "a b&c" is searched as it is, as a%20b%26c and as a+b%26c. A real plus sign
        // is encoded as %2B, so a plus in the last form stands for a space.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        QString formEncoded = encoded;
        formEncoded.replace(QStringLiteral("%20"), QStringLiteral("+"));
        for (const QString &form : {secret, encoded, formEncoded})
            out.replace(form, QStringLiteral("***"));
    }
    return out;
}

QString redactUrl(const QUrl &url)
{
    QString out = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    return scrubSensitiveText(out);
}

QString scrubUrlsInText(const QString &text)
{
    // A match ends at white space, a quote or an angle bracket, so the marks around a quoted URL
    // stay in the text.
    static const QRegularExpression urlRe(QStringLiteral(R"re([a-zA-Z][a-zA-Z0-9+.\-]*://[^\s"'<>]+)re"));
    QString out;
    // End of the previous match; the text from here to the next match is copied unchanged.
    qsizetype last = 0;
    auto it = urlRe.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QUrl url(m.captured(), QUrl::TolerantMode);
        // an unparsable match still loses everything after its authority
        out += url.isValid() ? redactUrl(url) : m.captured().section(QLatin1Char('?'), 0, 0).section(QLatin1Char('@'), -1);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    // The last pass reaches secrets outside URLs, such as header lines and JSON fields.
    return scrubSensitiveText(out);
}

} // namespace tavoro::fw
