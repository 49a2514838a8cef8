// The one scrubber every log line, report and error text passes: masks credentials, tokens,
// API keys and stream paths. Pure functions, safe on any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace tavoro::fw {

// Masks (with "***") secret query parameters, provider stream paths, bare stream URLs, bearer
// tokens and secret JSON string fields; everything else stays as it was.
QString scrubSensitiveText(const QString &text);

// Every literal occurrence of the given values (as they are, percent- and form-encoded) masked;
// values shorter than kScrubMinSecretLength are left alone so short words don't shred the text.
inline constexpr qsizetype kScrubMinSecretLength = 3;
QString scrubSecretValues(const QString &text, const QStringList &secrets);

// scheme://host[:port]/path of a URL: no user info, query or fragment, stream credentials masked.
QString redactUrl(const QUrl &url);

// Every URL inside a free text replaced by its redactUrl form, then scrubSensitiveText.
QString scrubUrlsInText(const QString &text);

} // namespace tavoro::fw
