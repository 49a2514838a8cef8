// Release notes: the notes of the running and earlier versions in one language, the one-time
// prompt after an update (the seen version is stored only once the note was shown, or when the
// backend has no note for this version), the history the settings screen opens, and the
// request cell through which the navigation shell asks for the prompt.
#pragma once

#include "core/backend/backend_records.h"
#include "framework/cells.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

QCoro::Task<QList<ReleaseNote>> fetchReleaseNotesFor(fw::Ref &ref, const QString &languageCode);
inline const auto releaseNotesProvider =
    fw::FutureProviderFamily<QList<ReleaseNote>, QString>(&fetchReleaseNotesFor, {.name = "releaseNotesProvider", .autoDispose = true});

// What the prompt needs of the view that shows it.
struct ReleaseNotesPromptView {
    std::function<bool()> mounted;
    std::function<QString()> languageCode;
    // The view's route is the current one (nothing full-screen or modal covers it).
    std::function<bool()> routeIsCurrent;
    // Shows the update dialog; true once it was shown (it completes when the dialog opened).
    std::function<QCoro::Task<bool>(ReleaseNote note)> showUpdateDialog;
};

QCoro::Task<> showReleaseNotesIfNeeded(fw::ProviderContainer &container, ReleaseNotesPromptView view);
// The notes for the history dialog; none when they cannot be loaded.
QCoro::Task<std::optional<QList<ReleaseNote>>> loadReleaseNotesHistory(fw::ProviderContainer &container, QString languageCode);

// One note as the dialogs draw it: the lines after the heading, trimmed, empty ones dropped;
// a bullet line loses its bullet and gets a palette slot (its position modulo 4), else -1.
struct ReleaseNoteLine {
    QString text;
    int accent{-1};
};
QList<ReleaseNoteLine> releaseNoteLines(const QString &notes);

struct ReleaseNotesHistoryRequestState {
    int requests{0};
    bool loading{false};
    bool operator==(const ReleaseNotesHistoryRequestState &) const = default;
};

// The shell's request for the prompt; the host that shows the dialogs listens to it.
class ReleaseNotesPromptRequest : public fw::Notifier<int> {
public:
    int build() override { return 0; }
    void request() { setState(state() + 1); }
};
inline const auto releaseNotesPromptRequestProvider =
    fw::NotifierProvider<ReleaseNotesPromptRequest>({.name = "releaseNotesPromptRequestProvider"});

// A screen's request for the history dialog and whether its notes are still loading (the
// settings button shows its busy mark meanwhile); the dialog host serves it.
class ReleaseNotesHistoryRequest : public fw::Notifier<ReleaseNotesHistoryRequestState> {
public:
    using State = ReleaseNotesHistoryRequestState;
    State build() override { return {}; }
    void request() { setState({state().requests + 1, true}); }
    void loaded() { setState({state().requests, false}); }
};
inline const auto releaseNotesHistoryRequestProvider =
    fw::NotifierProvider<ReleaseNotesHistoryRequest>({.name = "releaseNotesHistoryRequestProvider"});

} // namespace tavoro
