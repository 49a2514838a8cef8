// The addresses of the terms of use and the privacy policy beside the backend, in the user's
// language where the site has one ("en", "es", "fr"); rebuilt when the backend address changes.
#pragma once

#include "framework/cells.h"

#include <QString>
#include <QUrl>

namespace tavoro {

struct LegalLinks {
    QString baseUrl;

    QUrl terms(const QString &languageCode) const;
    QUrl privacy(const QString &languageCode) const;
    bool operator==(const LegalLinks &) const = default;
};

// The address without "http://" or "https://", as the settings rows show it.
QString legalLinkSubtitle(const QUrl &url);

LegalLinks buildLegalLinks(fw::Ref &ref);
inline const auto legalLinksProvider = fw::Provider<LegalLinks>(&buildLegalLinks, {.name = "legalLinksProvider"});

} // namespace tavoro
