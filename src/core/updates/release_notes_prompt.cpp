/*
 * Decides whether the note of the running version is due for display and turns note text into
 * drawable lines. The prompt passes through a chain of early returns (muted, unknown version,
 * nothing newer than the seen version, view gone), and each return decides whether the seen
 * version is written. The prompt and the history load notes through the same provider, which ends
 * in fetchReleaseNotesFor.
 */
#include "release_notes_prompt.h"

#include "app_update_cells.h"
#include "core/backend/backend_session_notifier.h"
#include "core/prefs/appearance_preferences.h"
#include "core/storage/local_storage_provider.h"

#include <QDebug>
#include <QRegularExpression>

namespace tavoro {

QCoro::Task<QList<ReleaseNote>> fetchReleaseNotesFor(fw::Ref &ref, const QString &languageCode)
{
    fw::ProviderContainer &container = ref.container();
    // Copied before the first suspension: the reference parameter may not outlive it, while a
    // local lives in the coroutine frame.
    const QString lang = languageCode;
    const AppVersion running = co_await container.readAsync(appVersionProvider);
    const std::shared_ptr<TavoroBackendClient> client = container.read(tavoroBackendClientProvider);
    const QList<ReleaseNote> all = co_await client->fetchReleaseNotes(lang);
    QList<ReleaseNote> out;
    for (const ReleaseNote &note : all) {
        // With 1.4 running, a note for 1.5 is dropped and those for 1.4 and 1.3 stay.
        if (compareAppVersions(note.version, running.version) <= 0)
            out.append(note);
    }
    co_return out;
}

QCoro::Task<> showReleaseNotesIfNeeded(fw::ProviderContainer &container, ReleaseNotesPromptView view)
{
    const std::shared_ptr<LocalStorage> storage = container.read(localStorageProvider);
    if (getReleaseNotesMuted(*storage))
        co_return;
    QString running;
    try {
        running = (co_await container.readAsync(appVersionProvider)).version;
    } catch (...) {
        co_return;
    }
    if (running.isEmpty())
        co_return;
    const std::optional<QString> seen = getReleaseNotesSeenVersion(*storage);
    if (!seen || compareAppVersions(running, *seen) <= 0) {
        // first run and downgrades: recorded, nothing shown
        if (seen != running)
            setReleaseNotesSeenVersion(*storage, running);
        co_return;
    }
    if (!view.mounted())
        co_return;
    QList<ReleaseNote> notes;
    try {
        notes = co_await container.readAsync(releaseNotesProvider(view.languageCode()));
    } catch (const std::exception &e) {
        // not stored: the prompt tries again at the next start
        qInfo().noquote() << "[RELEASE_NOTES] not loaded:" << e.what();
        co_return;
    }
    // Exact text match, unlike the ordering comparison above.
    const auto note = std::find_if(notes.cbegin(), notes.cend(), [&](const ReleaseNote &n) { return n.version == running; });
    if (note == notes.cend()) {
        setReleaseNotesSeenVersion(*storage, running);
        co_return;
    }
    // Asked again because the view may have changed while the notes loaded. Nothing is stored, so
    // the prompt stays due.
    if (!view.mounted() || !view.routeIsCurrent())
        co_return;
    const bool shown = co_await view.showUpdateDialog(*note);
    if (shown)
        setReleaseNotesSeenVersion(*container.read(localStorageProvider), running);
}

QCoro::Task<std::optional<QList<ReleaseNote>>> loadReleaseNotesHistory(fw::ProviderContainer &container, QString languageCode)
{
    try {
        co_return co_await container.readAsync(releaseNotesProvider(languageCode));
    } catch (...) {
        co_return std::nullopt;
    }
}

QList<ReleaseNoteLine> releaseNoteLines(const QString &notes)
{
    static const QRegularExpression bullet(QStringLiteral("^[•\\-*·]\\s*"));
    QStringList lines = notes.split(QLatin1Char('\n'));
    // The heading goes by position, even when it is the only line.
    if (!lines.isEmpty())
        lines.removeFirst();
    QList<ReleaseNoteLine> out;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Plain lines count as well: bullet, plain, bullet gives accents 0, -1, 2.
        const int position = int(out.size());
        const QRegularExpressionMatch m = bullet.match(line);
        if (m.hasMatch())
            out.append({line.mid(m.capturedLength()), position % 4});
        else
            out.append({line, -1});
    }
    return out;
}

} // namespace tavoro
