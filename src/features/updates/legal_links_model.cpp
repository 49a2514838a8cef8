/*
 * Builds the legal addresses and their subtitles from the links provider and the current language
 * on every read, so neither can go stale. A change of either one raises the same signal, which
 * refreshes all the rows.
 */
#include "legal_links_model.h"

#include "core/platform/url_launcher.h"
#include "core/updates/legal_links.h"

namespace tavoro {

LegalLinksModel::LegalLinksModel(QObject *parent) : LegalLinksModel(&launchUrlRobust, parent) {}

LegalLinksModel::LegalLinksModel(Opener opener, QObject *parent) : QObject(parent), m_opener(std::move(opener)) {}

LegalLinksModel::LegalLinksModel(fw::ProviderContainer &container, Opener opener, QObject *parent)
    : LegalLinksModel(std::move(opener), parent)
{
    takeContainer(container);
}

void LegalLinksModel::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    m_subscriptions.push_back(m_container->listen(legalLinksProvider, [this](const LegalLinks &) { Q_EMIT linksChanged(); }));
}

// Tells a runOpen still waiting for the browser that the model is gone.
LegalLinksModel::~LegalLinksModel()
{
    *m_alive = false;
}

void LegalLinksModel::setLanguageCode(const QString &code)
{
    // legacy codes in their current form
    const QString current = code == QLatin1String("iw") ? QStringLiteral("he") : code == QLatin1String("in") ? QStringLiteral("id") : code;
    // Compared after the mapping: with "he" stored, setting "iw" changes nothing and emits
    // nothing.
    if (m_languageCode == current)
        return;
    m_languageCode = current;
    Q_EMIT linksChanged();
}

QString LegalLinksModel::termsUrl() const
{
    return m_container->read(legalLinksProvider).terms(m_languageCode).toString();
}

QString LegalLinksModel::privacyUrl() const
{
    return m_container->read(legalLinksProvider).privacy(m_languageCode).toString();
}

QString LegalLinksModel::termsSubtitle() const
{
    return legalLinkSubtitle(QUrl(termsUrl()));
}

QString LegalLinksModel::privacySubtitle() const
{
    return legalLinkSubtitle(QUrl(privacyUrl()));
}

void LegalLinksModel::open(const QString &url)
{
    runOpen(url);
}

QCoro::Task<> LegalLinksModel::runOpen(QString url)
{
    // The coroutine keeps its own share of the flag, and takes the url by value, because both the
    // model and the caller's string may be gone when the opener answers. The flag is therefore
    // tested before the signal touches this.
    const auto alive = m_alive;
    const bool opened = co_await m_opener(url);
    if (*alive && !opened)
        Q_EMIT openFailed();
}

} // namespace tavoro
