/*
 * Serves the library, series and season pages from one class, with m_page deciding which rows
 * rebuild() makes. follow() subscribes to what the page depends on, and changes lead back to
 * rebuild(). While making rows, it also fills m_rowRecords, the map from row id to download
 * records that playing, selecting and deleting rely on. The container has to be handed over before
 * a page or key is set, since both lead to reads through m_cells.
 */
#include "offline_library_view_model.h"

#include "core/offline/offline_downloads.h"
#include "core/platform/playback_capability.h"
#include "l10n/language_controller.h"
#include "shared/router/app_routes.h"

#include <QDebug>

#include <cmath>

namespace tavoro {

namespace {

const AppLocalizations &libraryTexts() { return LanguageController::instance()->catalogue(); }

// Clamps first, then rounds: 0.456 gives "46 %" and 1.3 gives "100 %".
QString percent(double fraction) { return QString::number(qRound(std::clamp(fraction, 0.0, 1.0) * 100)) + QStringLiteral(" %"); }

QString seasonLabel(std::optional<qint64> season)
{
    return season ? libraryTexts().offlineLibrarySeason(*season) : libraryTexts().offlineLibraryOtherEpisodes();
}

// Undone in activate(), which cuts off the prefix and parses the rest: "season_3" gives 3, and
// "season_none" gives no number, which stands for the group of other episodes.
QString seasonRowId(std::optional<qint64> season)
{
    return QStringLiteral("season_") + (season ? QString::number(*season) : QStringLiteral("none"));
}

// Runs a task no one waits for; its failure is logged.
void detachLibraryTask(QCoro::Task<> task)
{
    // Task and handler live in the coroutine frame because the task is a parameter, not a capture.
    // Without the catch, a failure would vanish with the dropped outer task.
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception &e) {
            qWarning().noquote() << "[Downloads] deleting downloads failed:" << e.what();
        }
    }(std::move(task));
}

} // namespace

OfflineLibraryViewModel::OfflineLibraryViewModel(QObject *parent) : QObject(parent), m_rows(new OfflineLibraryRowModel(this)) {}

OfflineLibraryViewModel::OfflineLibraryViewModel(fw::ProviderContainer &cells, QObject *parent) : OfflineLibraryViewModel(parent)
{
    takeContainer(cells);
}

void OfflineLibraryViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &OfflineLibraryViewModel::rebuild);
    follow();
}

// Tells a deletion still running that it must not call back into this object.
OfflineLibraryViewModel::~OfflineLibraryViewModel() { *m_alive = false; }

void OfflineLibraryViewModel::setPage(const QString &page)
{
    if (page == m_page)
        return;
    m_page = page;
    // The selected ids belong to the old page, so the selection ends before the new page is
    // followed.
    endSelection();
    follow();
    Q_EMIT pageChanged();
}

void OfflineLibraryViewModel::setSeriesKey(const QString &key)
{
    if (key == m_seriesKey)
        return;
    m_seriesKey = key;
    // The series provider is chosen by key, so a new key needs new subscriptions and not just a
    // rebuild.
    follow();
    Q_EMIT pageChanged();
}

void OfflineLibraryViewModel::setSeasonText(const QString &text)
{
    if (text == m_seasonText)
        return;
    m_seasonText = text;
    // A rebuild is enough here: the season is picked out of the series entry already followed.
    rebuild();
    Q_EMIT pageChanged();
}

// Text that is not a number, such as "none", gives no season, which the season page takes as the
// group without a season number.
std::optional<qint64> OfflineLibraryViewModel::seasonFromText(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

void OfflineLibraryViewModel::follow()
{
    // Old subscriptions go first; otherwise each change of page or key would add another set and
    // rebuild several times per update.
    m_subscriptions.clear();
    m_seriesSubscription.close();
    const auto again = [this](const auto &...) { rebuild(); };
    m_subscriptions.push_back(m_cells->listen(offlineInFlightDownloadsProvider, again));
    m_subscriptions.push_back(m_cells->listen(offlineLibraryProvider, again));
    m_subscriptions.push_back(m_cells->listen(resumeHistoryProvider, again));
    m_subscriptions.push_back(m_cells->listen(playbackHoldsConnectionProvider, again));
    // The series and season pages both read one series entry, so they share this subscription.
    if (m_page != QLatin1String("library"))
        m_seriesSubscription = m_cells->listen(offlineLibrarySeriesProvider(m_seriesKey), again);
    rebuild();
}

OfflineLibraryRow OfflineLibraryViewModel::recordRow(const OfflineDownloadRecord &record, const QString &kind, const QString &title) const
{
    OfflineLibraryRow row;
    row.id = record.innerKey();
    row.kind = kind;
    row.title = title;
    row.posterPath = record.posterLocalPath.value_or(QString());
    if (record.isInFlight()) {
        // Replaces the kind the caller asked for. An episode in flight therefore becomes a
        // "transfer", which activate() neither plays nor opens.
        row.kind = QStringLiteral("transfer");
        if (record.isDownloading()) {
            row.status = QStringLiteral("downloading");
            row.progress = std::clamp(record.progress, 0.0, 1.0);
            row.statusText = libraryTexts().downloadInProgress() + QLatin1Char(' ') + percent(record.progress);
        } else {
            row.status = QStringLiteral("waiting");
            row.statusText = m_cells->read(playbackHoldsConnectionProvider) ? libraryTexts().downloadPausedForPlayback() : libraryTexts().downloadQueued();
        }
        // Returns before the watch history is looked at, so a transfer shows its download state
        // and not its watch progress.
        return row;
    }
    if (const auto watched = offlineWatchProgress(m_cells->read(resumeHistoryProvider), record)) {
        row.status = QStringLiteral("watched");
        row.progress = watched->fraction;
        row.statusText = percent(watched->fraction);
        if (const auto left = watched->minutesLeft) {
            // From 60 minutes on, the time is split: 125 minutes left become 2 hours and 5
            // minutes, while 59 stay minutes.
            row.statusText += QStringLiteral(" · ")
                + (*left > 59 ? libraryTexts().continueWatchingLeftHours(*left / 60, *left % 60) : libraryTexts().continueWatchingLeftMinutes(*left));
        }
    }
    return row;
}

QList<OfflineLibraryRow> OfflineLibraryViewModel::episodeRows(const QList<OfflineEpisode> &episodes)
{
    QList<OfflineLibraryRow> out;
    for (const OfflineEpisode &e : episodes) {
        OfflineLibraryRow row = recordRow(e.record, QStringLiteral("episode"), offlineEpisodeLabel(e.identity));
        row.selectable = true;
        // Recording the row here is what lets it be played, selected and deleted; a row without an
        // entry is ignored by all three.
        m_rowRecords.insert(row.id, {e.record});
        out.push_back(row);
    }
    return out;
}

QList<OfflineLibraryRow> OfflineLibraryViewModel::seriesRows(const OfflineSeriesEntry &entry)
{
    const QList<OfflineSeason> seasons = offlineSeasonsOf(entry);
    // A single season gets no page level of its own: its episodes are listed directly.
    if (seasons.size() == 1)
        return episodeRows(seasons.first().episodes);
    QList<OfflineLibraryRow> out;
    for (const OfflineSeason &s : seasons) {
        OfflineLibraryRow row;
        row.id = seasonRowId(s.season);
        row.kind = QStringLiteral("season");
        row.title = seasonLabel(s.season);
        row.subtitle = libraryTexts().seasonEpisodeCount(s.episodes.size());
        row.posterPath = offlineEpisodesPoster(s.episodes).value_or(QString());
        if (const auto status = offlineEpisodesInFlightStatus(s.episodes)) {
            row.status = status->downloading ? QStringLiteral("downloading") : QStringLiteral("waiting");
            row.progress = status->progress;
            row.statusText = status->downloading ? libraryTexts().downloadInProgress() + QLatin1Char(' ') + percent(status->progress)
                                                 : libraryTexts().downloadQueued();
        }
        row.selectable = true;
        QList<OfflineDownloadRecord> records;
        for (const auto &e : s.episodes)
            records.push_back(e.record);
        // A season row stands for all its records, so deleting it deletes its episodes, including
        // those still in flight.
        m_rowRecords.insert(row.id, records);
        out.push_back(row);
    }
    return out;
}

QList<OfflineLibraryRow> OfflineLibraryViewModel::libraryRows()
{
    QList<OfflineDownloadRecord> inFlightMovies;
    for (const auto &r : m_cells->read(offlineInFlightDownloadsProvider))
        if (!r.isEpisode())
            inFlightMovies.push_back(r);
    const fw::AsyncValue<OfflineLibrary> library = m_cells->read(offlineLibraryProvider);
    const OfflineLibrary entries = library.valueOr({});
    m_title = libraryTexts().settingsCategoryStorage();
    m_canSelect = !entries.isEmpty();
    // With neither transfers nor a library value, the page is loading, or shows as empty if the
    // library failed. If movies are in flight, they are listed even though the library is not
    // there yet.
    if (inFlightMovies.isEmpty() && !library.hasValue()) {
        m_loading = !library.hasError();
        m_showsEmpty = library.hasError();
        return {};
    }
    QList<OfflineLibraryRow> out;
    const auto header = [&](const QString &id, const QString &text) { out.push_back({.id = id, .kind = QStringLiteral("header"), .title = text}); };
    if (!inFlightMovies.isEmpty()) {
        header(QStringLiteral("inProgress"), libraryTexts().offlineLibraryInProgressSection());
        // These rows get no entry in m_rowRecords, so they cannot be selected. Their id is the
        // record's inner key, which is what cancelTransfer() passes on.
        for (const auto &r : inFlightMovies)
            out.push_back(recordRow(r, QStringLiteral("transfer"), r.title));
    }
    bool moviesShown = false;
    for (const auto &e : entries) {
        if (const auto *m = e.movie()) {
            // std::exchange returns the old value, so the header is added once, before the first
            // movie, and not at all when there is none.
            if (!std::exchange(moviesShown, true))
                header(QStringLiteral("movies"), libraryTexts().navMovies());
            OfflineLibraryRow row = recordRow(m->record, QStringLiteral("movie"), m->record.title);
            row.selectable = true;
            m_rowRecords.insert(e.id(), offlineLibraryEntryRecords(e));
            out.push_back(row);
        }
    }
    bool seriesShown = false;
    // A second pass over the same entries puts the series after the movies, whatever their order
    // in the library.
    for (const auto &e : entries) {
        if (const auto *s = e.series()) {
            if (!std::exchange(seriesShown, true))
                header(QStringLiteral("series"), libraryTexts().navSeries());
            OfflineLibraryRow row;
            row.id = e.id();
            row.kind = QStringLiteral("series");
            row.title = s->seriesName;
            row.subtitle = libraryTexts().seasonEpisodeCount(s->episodes.size());
            row.posterPath = offlineEpisodesPoster(s->episodes).value_or(QString());
            if (const auto status = offlineEpisodesInFlightStatus(s->episodes)) {
                row.status = status->downloading ? QStringLiteral("downloading") : QStringLiteral("waiting");
                row.progress = status->progress;
                row.statusText = status->downloading ? libraryTexts().downloadInProgress() + QLatin1Char(' ') + percent(status->progress)
                                                     : (m_cells->read(playbackHoldsConnectionProvider) ? libraryTexts().downloadPausedForPlayback()
                                                                                                       : libraryTexts().downloadQueued());
            }
            row.selectable = true;
            m_rowRecords.insert(e.id(), offlineLibraryEntryRecords(e));
            out.push_back(row);
        }
    }
    // Headers are added only together with a row, so an empty list means there is nothing to show.
    m_showsEmpty = out.isEmpty();
    return out;
}

void OfflineLibraryViewModel::rebuild()
{
    // The row builders fill this map again, so it must be cleared first; otherwise rows that are
    // gone could still be selected or deleted.
    m_rowRecords.clear();
    m_loading = false;
    m_showsEmpty = false;
    m_canSelect = false;
    QList<OfflineLibraryRow> rows;
    if (m_page == QLatin1String("library")) {
        rows = libraryRows();
    } else {
        const auto series = m_cells->read(offlineLibrarySeriesProvider(m_seriesKey));
        // Three cases follow: a null pointer means no value yet or an error, an empty optional
        // means there is no such series, and a filled one holds the entry.
        const std::optional<OfflineSeriesEntry> *entry = series.valueOrNull();
        m_title = libraryTexts().settingsCategoryStorage();
        if (!entry) {
            m_loading = !series.hasError();
            m_showsEmpty = series.hasError();
        } else if (!*entry) {
            m_showsEmpty = true;
        } else if (m_page == QLatin1String("series")) {
            m_title = (*entry)->seriesName;
            rows = seriesRows(**entry);
            m_canSelect = true;
        } else {
            const auto wanted = seasonFromText(m_seasonText);
            m_title = seasonLabel(wanted);
            const QList<OfflineSeason> seasons = offlineSeasonsOf(**entry);
            // Compares optionals, so a text without a number finds the group without a season.
            const auto it = std::find_if(seasons.begin(), seasons.end(), [&](const OfflineSeason &s) { return s.season == wanted; });
            if (it == seasons.end()) {
                m_showsEmpty = true;
            } else {
                rows = episodeRows(it->episodes);
                m_canSelect = true;
            }
        }
    }
    // Selection is kept as ids apart from the rows, so it survives a rebuild and is marked on the
    // new rows here.
    for (auto &row : rows)
        row.selected = m_selecting && m_selected.contains(row.id);
    m_rows->setRows(rows);
    Q_EMIT changed();
}

void OfflineLibraryViewModel::activate(const QString &rowId)
{
    if (m_selecting) {
        // Headers and the library's in-progress rows have no records, so taps on them do not
        // change the selection.
        if (!m_rowRecords.contains(rowId))
            return;
        // removeOne() returns false when the id was not selected, and then it is added; together
        // the two lines toggle.
        if (!m_selected.removeOne(rowId))
            m_selected.push_back(rowId);
        rebuild();
        return;
    }
    for (const auto &row : m_rows->rows()) {
        if (row.id != rowId)
            continue;
        if (row.kind == QLatin1String("movie") || row.kind == QLatin1String("episode")) {
            if (const auto records = m_rowRecords.value(rowId); !records.isEmpty())
                play(records.first());
        } else if (row.kind == QLatin1String("series")) {
            Q_EMIT navigate(offlineSeriesLocation(rowId.mid(QStringLiteral("series_").size())), {});
        } else if (row.kind == QLatin1String("season")) {
            Q_EMIT navigate(offlineSeasonLocation(m_seriesKey, seasonFromText(rowId.mid(QStringLiteral("season_").size()))), {});
        }
        return;
    }
}

void OfflineLibraryViewModel::play(const OfflineDownloadRecord &record)
{
    // The history is read at the moment of the tap, and location and extra data come from the same
    // arguments, so they agree.
    const OfflinePlaybackArgs args = offlinePlaybackArgsFor(record, m_cells->read(resumeHistoryProvider));
    Q_EMIT navigate(offlinePlayerLocation(args), args.toExtra());
}

void OfflineLibraryViewModel::longPress(const QString &rowId)
{
    // While selecting, a long press does nothing, so the selection made so far is not replaced.
    if (m_selecting || !m_rowRecords.contains(rowId))
        return;
    m_selecting = true;
    m_selected = {rowId};
    rebuild();
}

void OfflineLibraryViewModel::startSelection()
{
    if (m_selecting)
        return;
    m_selecting = true;
    m_selected.clear();
    rebuild();
}

void OfflineLibraryViewModel::endSelection()
{
    // Callers need not know whether a selection is active; without one there is no extra rebuild.
    if (!m_selecting)
        return;
    m_selecting = false;
    m_selected.clear();
    rebuild();
}

// The result says whether the press was used to leave the selection; false means that nothing was
// done here.
bool OfflineLibraryViewModel::back()
{
    if (!m_selecting)
        return false;
    endSelection();
    return true;
}

void OfflineLibraryViewModel::cancelTransfer(const QString &rowId)
{
    auto &downloads = m_cells->read(offlineDownloadsProvider.notifier());
    detachLibraryTask(downloads.removeDownload(rowId));
}

// An id whose row has gone gives an empty list, so a stale selection adds nothing to the count or
// the deletion.
QList<OfflineDownloadRecord> OfflineLibraryViewModel::recordsOf(const QString &rowId) const { return m_rowRecords.value(rowId); }

int OfflineLibraryViewModel::deleteCount() const
{
    int n = 0;
    // Counts records, not rows: one movie and a series with 8 episodes give 9.
    for (const QString &id : m_selected)
        n += int(recordsOf(id).size());
    return n;
}

void OfflineLibraryViewModel::deleteSelected()
{
    // Collected up front because a rebuild during the deletion clears m_rowRecords.
    QList<OfflineDownloadRecord> records;
    for (const QString &id : m_selected)
        records += recordsOf(id);
    if (records.isEmpty())
        return;
    std::weak_ptr<bool> alive = m_alive;
    // Everything is passed as a parameter, because the coroutine goes on after this lambda is
    // gone. The view model is touched again only if its flag still exists and is true. If the
    // deletion throws, endSelection() is skipped, so the selection stays and the failure is
    // logged.
    detachLibraryTask([](fw::ProviderContainer *cells, QList<OfflineDownloadRecord> records, std::weak_ptr<bool> alive,
              OfflineLibraryViewModel *self) -> QCoro::Task<> {
        co_await deleteDeviceDownloads(*cells, records);
        if (auto a = alive.lock(); a && *a)
            self->endSelection();
    }(m_cells, records, alive, this));
}

} // namespace tavoro
