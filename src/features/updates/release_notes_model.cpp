/*
 * Runs two dialogs, the update note and the release history, both started by requests that arrive
 * through container providers. A prompt request runs the shared prompt logic, which calls back
 * here to ask about the view and to show the note; a history request loads the list and is then
 * acknowledged with loaded(). Coroutines hold a shared alive flag, since the model can be
 * destroyed while they wait.
 */
#include "release_notes_model.h"

#include "core/prefs/appearance_preferences.h"
#include "core/storage/local_storage_provider.h"
#include "core/updates/release_notes_prompt.h"
#include "l10n/language_controller.h"

namespace tavoro {

// The language is fetched through a function at each use, so a later change of language counts for
// the next load.
ReleaseNotesModel::ReleaseNotesModel(QObject *parent)
    : ReleaseNotesModel([] { return LanguageController::instance()->localeName(); }, parent) {}

ReleaseNotesModel::ReleaseNotesModel(std::function<QString()> languageCode, QObject *parent)
    : QObject(parent), m_languageCode(std::move(languageCode)) {}

ReleaseNotesModel::ReleaseNotesModel(fw::ProviderContainer &container, std::function<QString()> languageCode, QObject *parent)
    : ReleaseNotesModel(std::move(languageCode), parent)
{
    takeContainer(container);
}

void ReleaseNotesModel::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    m_subscriptions.push_back(m_container->listen(releaseNotesPromptRequestProvider, [this](const int &) { runPrompt(); }));
    m_subscriptions.push_back(m_container->listen(releaseNotesHistoryRequestProvider, [this](const ReleaseNotesHistoryRequest::State &s) {
        // Only the start of a request matters; the change that loaded() causes arrives here too
        // and must not open the history again.
        if (s.loading)
            openHistory();
    }));
}

ReleaseNotesModel::~ReleaseNotesModel()
{
    *m_alive = false;
}

void ReleaseNotesModel::setRouteIsCurrent(bool current)
{
    if (m_routeIsCurrent == current)
        return;
    m_routeIsCurrent = current;
    Q_EMIT routeIsCurrentChanged();
}

QVariantMap ReleaseNotesModel::noteMap(const ReleaseNote &note)
{
    QVariantList lines;
    for (const ReleaseNoteLine &line : releaseNoteLines(note.notes))
        lines.append(QVariantMap{{QStringLiteral("text"), line.text}, {QStringLiteral("accent"), line.accent}});
    return {{QStringLiteral("version"), note.version}, {QStringLiteral("lines"), lines}};
}

QCoro::Task<> ReleaseNotesModel::runPrompt()
{
    const auto alive = m_alive;
    ReleaseNotesPromptView view;
    view.mounted = [alive] { return *alive; };
    view.languageCode = [this, alive] { return *alive ? m_languageCode() : QString(); };
    // False while either dialog is open, so a prompt does not stack on top of another one. It is
    // worked out when asked, not when the prompt began.
    view.routeIsCurrent = [this, alive] { return *alive && m_routeIsCurrent && !m_historyOpen && !m_updateOpen; };
    view.showUpdateDialog = [this, alive](ReleaseNote note) -> QCoro::Task<bool> {
        if (!*alive)
            co_return false;
        // The note is in place before the signal, so the view never opens on the previous one.
        m_updateNote = noteMap(note);
        m_updateOpen = true;
        Q_EMIT updateChanged();
        co_return true;
    };
    co_await showReleaseNotesIfNeeded(*m_container, std::move(view));
}

void ReleaseNotesModel::closeUpdate()
{
    if (!m_updateOpen)
        return;
    m_updateOpen = false;
    Q_EMIT updateChanged();
}

void ReleaseNotesModel::muteAndClose()
{
    closeUpdate();
    setReleaseNotesMuted(*m_container->read(localStorageProvider));
}

void ReleaseNotesModel::openHistory()
{
    // The load already running will acknowledge this request as well when it ends.
    if (m_historyLoading)
        return;
    if (m_historyOpen) {
        // With the history already on screen there is nothing to load, but the request still has
        // to be answered or it would stay in its loading state.
        if (m_container->read(releaseNotesHistoryRequestProvider).loading)
            m_container->read(releaseNotesHistoryRequestProvider.notifier()).loaded();
        return;
    }
    loadHistory();
}

QCoro::Task<> ReleaseNotesModel::loadHistory()
{
    const auto alive = m_alive;
    // Set before the wait, which is what lets openHistory turn away a second request meanwhile.
    m_historyLoading = true;
    Q_EMIT historyChanged();
    const auto notes = co_await loadReleaseNotesHistory(*m_container, m_languageCode());
    if (!*alive)
        co_return;
    m_historyNotes.clear();
    // A failed load counts as an empty list: the history opens without entries and the request
    // still ends.
    for (const ReleaseNote &note : notes.value_or(QList<ReleaseNote>()))
        m_historyNotes.append(noteMap(note));
    m_historyLoading = false;
    m_historyOpen = true;
    Q_EMIT historyChanged();
    if (m_container->read(releaseNotesHistoryRequestProvider).loading)
        m_container->read(releaseNotesHistoryRequestProvider.notifier()).loaded();
}

void ReleaseNotesModel::closeHistory()
{
    if (!m_historyOpen)
        return;
    m_historyOpen = false;
    Q_EMIT historyChanged();
}

} // namespace tavoro
