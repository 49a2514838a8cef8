/*
 * Serves the information panel: translated texts for its rows, links opened outside the app, the
 * version line and the upload of a problem report. The slow work runs in coroutines started by
 * small non-blocking methods, which drop a repeated request while the first is still running. Each
 * coroutine keeps its own copy of m_alive and tests it after its co_await, because the page may be
 * closed in the meantime; the destructor sets the flag to false. Outcomes reach the page as
 * property signals, as reportSent or as a toast.
 */
#include "information_panel_view_model.h"

#include "core/backend/backend_errors.h"
#include "core/observability/report_error.h"
#include "core/platform/url_launcher.h"
#include "core/support/support_report_service.h"
#include "core/updates/app_update_cells.h"
#include "l10n/language_controller.h"
#include "settings_app_hooks.h"
#include "settings_links.h"
#include "shared/feature_services.h"
#include "shared/toast_service.h"

#include <QClipboard>
#include <QDebug>
#include <QRegularExpression>
#include <QGuiApplication>

namespace tavoro {

namespace {
QString infoText(const QString &key, const QVariantList &args = {})
{
    return LanguageController::instance()->message(key, args);
}

void showInformationNotice(const QString &message)
{
    ToastService::instance()->show({.text = message});
}

void copyInformationText(const QString &value)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(value);
}

QString supportReportFailureKey(SupportReportFailure failure)
{
    // There is no default label, so a compiler can warn when a new enumerator is not handled. The
    // last case leaves the switch to share the final return, which also gives a value outside the
    // enum a text.
    switch (failure) {
    case SupportReportFailure::unavailable:
        return QStringLiteral("supportReportUnavailable");
    case SupportReportFailure::tooLarge:
        return QStringLiteral("supportReportTooLarge");
    case SupportReportFailure::rateLimited:
        break;
    }
    return QStringLiteral("supportReportRateLimited");
}
} // namespace

InformationPanelViewModel::InformationPanelViewModel(QObject *parent) : QObject(parent) {}

InformationPanelViewModel::InformationPanelViewModel(fw::ProviderContainer &cells, QObject *parent) : QObject(parent)
{
    takeContainer(cells);
}

void InformationPanelViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    // The store list and the version line contain translated text, so a language change has to
    // make QML read both again.
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &InformationPanelViewModel::storesChanged);
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &InformationPanelViewModel::versionTextChanged);
    // The object goes in as a parameter, not as a capture: parameters are copied into the
    // coroutine's frame, while captures live in the lambda object, which is gone at the end of
    // this statement.
    [](InformationPanelViewModel *self) -> QCoro::Task<> { co_await self->loadVersion(); }(this);
}

InformationPanelViewModel::~InformationPanelViewModel()
{
    *m_alive = false;
}

QCoro::Task<> InformationPanelViewModel::loadVersion()
{
    // A shared copy held by the coroutine keeps the flag readable after the object itself is
    // destroyed.
    const auto alive = m_alive;
    try {
        const AppVersion version = co_await m_cells->readAsync(appVersionProvider);
        if (!*alive)
            co_return;
        m_version = version.version;
        m_build = version.buildNumber;
        Q_EMIT versionTextChanged();
    } catch (const std::exception &e) {
        // the line stays empty: no version is better than a wrong one
        qInfo().noquote() << "[SETTINGS] version not known:" << e.what();
    }
}

QUrl InformationPanelViewModel::updateLineSource() const
{
    return servedPageUrl(m_cells->read(settingsAppHooksProvider)->updateLinePage);
}

QUrl InformationPanelViewModel::legalRowsSource() const
{
    return servedPageUrl(m_cells->read(settingsAppHooksProvider)->legalRowsPage);
}

QString InformationPanelViewModel::versionText() const
{
    if (m_version.isEmpty())
        return {};
    // The pattern below matches only a bracket pair at the very end, together with the blanks
    // before it: "2.1 (build )" becomes "2.1", while brackets earlier in the line stay.
    QString line = infoText(QStringLiteral("appVersionLabel"), {m_version, m_build});
    // a build without a number drops its empty "(build )"
    if (m_build.isEmpty())
        line.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
    return line;
}

QString InformationPanelViewModel::websiteSubtitle() const
{
    return linkHostText(QString::fromLatin1(settingslinks::kWebsite));
}

QString InformationPanelViewModel::discordSubtitle() const
{
    return linkWithoutScheme(QString::fromLatin1(settingslinks::kDiscordInvite));
}

QString InformationPanelViewModel::supportEmail() const
{
    return QString::fromLatin1(settingslinks::kSupportEmail);
}

QVariantList InformationPanelViewModel::stores() const
{
    QVariantList out;
    for (const PlatformStore &store : platformStores(infoText(QStringLiteral("platformsBannerFireTvCode"), {QString::fromLatin1(settingslinks::kDownloaderCode)})))
        out.append(QVariantMap{{QStringLiteral("name"), store.name}, {QStringLiteral("devices"), store.devices}, {QStringLiteral("glyph"), store.glyph},
                             {QStringLiteral("logo"), store.logo}});
    return out;
}

void InformationPanelViewModel::copyStoreLink(int index)
{
    // Only the size and copyText are used here, so the translated code label that stores() passes
    // in is not built.
    const QList<PlatformStore> all = platformStores(QString());
    if (index < 0 || index >= all.size())
        return;
    copyInformationText(all.at(index).copyText);
    showInformationNotice(infoText(QStringLiteral("linkCopied")));
}

void InformationPanelViewModel::openLink(const QString &name)
{
    // The check sits here and not in openLinkTask, so a direct caller of the task is not held
    // back. The task runs at once up to its first suspension, which means the name is already
    // listed as busy when this method returns.
    if (m_busyLinks.contains(name))
        return;
    [](InformationPanelViewModel *self, QString n) -> QCoro::Task<> { co_await self->openLinkTask(n); }(this, name);
}

// The name is taken by value because it is used again after the suspension, when a caller's string
// may no longer exist.
QCoro::Task<> InformationPanelViewModel::openLinkTask(QString name)
{
    // The address is settled before anything is marked busy, so an unknown name ends the task
    // without leaving a row stuck as opening.
    QString url;
    if (name == QLatin1String("website"))
        url = QString::fromLatin1(settingslinks::kWebsite);
    else if (name == QLatin1String("discord"))
        url = QString::fromLatin1(settingslinks::kDiscordInvite);
    else if (name == QLatin1String("contact"))
        url = supportMailUrl().toString(QUrl::FullyEncoded);
    else
        co_return;
    const auto alive = m_alive;
    m_busyLinks.append(name);
    Q_EMIT busyLinksChanged();
    const bool opened = co_await launchUrlRobust(url);
    if (!*alive)
        co_return;
    // The row is released before the result is looked at, so success and failure both make it
    // pressable again.
    m_busyLinks.removeAll(name);
    Q_EMIT busyLinksChanged();
    if (opened)
        co_return;
    // Only a failed launch gets this far.
    if (name == QLatin1String("contact")) {
        // without a mail program the user still gets the address
        copyInformationText(supportEmail());
        showInformationNotice(infoText(QStringLiteral("copied"), {supportEmail()}));
    } else {
        showInformationNotice(infoText(name == QLatin1String("website") ? QStringLiteral("desktopAppOpenFailed") : QStringLiteral("discordCommunityOpenFailed")));
    }
}

void InformationPanelViewModel::sendReport(const QString &note)
{
    if (m_sending)
        return;
    [](InformationPanelViewModel *self, QString n) -> QCoro::Task<> { co_await self->sendReportTask(n); }(this, note);
}

QCoro::Task<> InformationPanelViewModel::sendReportTask(QString note)
{
    const auto alive = m_alive;
    m_sending = true;
    Q_EMIT sendingChanged();
    // An empty failure text stands for success at the end, so each handler below has to fill it.
    QString reference;
    QString failure;
    try {
        // The local shared pointer keeps the service alive while the upload is suspended.
        const std::shared_ptr<SupportReportService> service = m_cells->read(supportReportServiceProvider);
        reference = co_await service->send(note.trimmed());
    } catch (const SupportReportException &e) {
        // An expected refusal gets its own text and is not reported as an error; whatever else is
        // thrown goes to the error report and gets the general text. Neither handler touches a
        // member, so both can run before the check of the flag.
        failure = infoText(supportReportFailureKey(e.failure()));
    } catch (...) {
        reportException(std::current_exception(), {}, QStringLiteral("support_report"));
        failure = infoText(QStringLiteral("supportReportFailed"));
    }
    if (!*alive)
        co_return;
    // Cleared before the outcome is announced, so a handler of reportSent already sees sending as
    // false and may start another report.
    m_sending = false;
    Q_EMIT sendingChanged();
    if (!failure.isEmpty())
        showInformationNotice(failure);
    else
        Q_EMIT reportSent(reference);
}

} // namespace tavoro
