/*
 * Turns a series request and the current download records into the rows of one season, and passes
 * taps on to the downloads notifier. Record changes, playback changes, a new language, a new
 * request and a season switch all end in rebuild(), which reads everything afresh and then emits
 * changed(). The container has to be in place before a request is set, because rebuild() reads
 * through m_cells. Starts, cancels and removals run as detached coroutines whose results come back
 * through the records, not through return values.
 */
#include "episode_download_picker_view_model.h"

#include "core/offline/offline_downloads.h"
#include "core/offline/offline_library_data.h"
#include "core/platform/playback_capability.h"
#include "episode_download_texts.h"
#include "l10n/language_controller.h"

#include <QDebug>

#include <qcoro/qcorotimer.h>

namespace tavoro {

namespace {

const AppLocalizations &pickerTexts() { return LanguageController::instance()->catalogue(); }

// Accepts positive decimal ids with blanks around them: " 42 " gives 42, while "0", "-3" and "4a"
// give nothing. Rows, record lookups and taps all go through this, so they compare the same
// number.
std::optional<qint64> episodeIdOf(const QString &id)
{
    bool ok = false;
    const qint64 v = id.trimmed().toLongLong(&ok);
    return ok && v > 0 ? std::optional<qint64>(v) : std::nullopt;
}

// A completed, queued or downloading record blocks a start. Failed ones pass, so both a tap and
// the season run retry them.
bool canStart(const std::optional<OfflineDownloadRecord> &record)
{
    return !record || record->status == downloadstatus::cancelled || record->status == downloadstatus::failed;
}

QHash<qint64, OfflineDownloadRecord> recordsByEpisode(const QList<OfflineDownloadRecord> &records)
{
    // Keyed by stream id, so other kinds of record are left out first: one with the same number
    // would otherwise pass for an episode. If an id occurs twice, the later record wins.
    QHash<qint64, OfflineDownloadRecord> out;
    for (const auto &r : records)
        if (r.contentKind == downloadkind::seriesEpisode)
            out.insert(r.streamId, r);
    return out;
}

OfflineEpisodeRequest episodeRequest(const Episode &episode, qint64 seasonNumber, const EpisodeDownloadPickerRequest &picker)
{
    const QString ext = episode.containerExtension.value_or(QString()).trimmed();
    // The fallback 0 is not reached from here: startEpisode() checks the id first, and the season
    // run takes its episodes from listedEpisodes(). A missing or blank extension becomes "mp4",
    // and the episode's own season number goes before that of the season it is listed under.
    return {.streamId = episodeIdOf(episode.id).value_or(0),
            .episodeNumber = episode.episodeNum,
            .episodeTitle = episode.title,
            .ext = ext.isEmpty() ? QStringLiteral("mp4") : ext,
            .seasonNumber = episode.season.value_or(seasonNumber),
            .poster = picker.poster.isEmpty() ? std::nullopt : std::optional<QString>(picker.poster),
            .seriesId = picker.info.series.seriesId,
            .seriesName = picker.info.series.name};
}

void detachPickerTask(QCoro::Task<> task)
{
    // The lambda captures nothing and takes the task as a parameter, because parameters are kept
    // in the coroutine frame while captures would die with the lambda. Nobody awaits the outer
    // task, so an exception not caught here would go unnoticed.
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception &e) {
            qWarning().noquote() << "[Downloads] an episode action failed:" << e.what();
        }
    }(std::move(task));
}

} // namespace

EpisodeDownloadRowModel::EpisodeDownloadRowModel(QObject *parent) : fw::CellListModel(parent)
{
    using R = EpisodeDownloadRow;
    keyRows<QList<R>>([](const R &r) { return r.episodeId; },
                      {{"episodeId", [](const R &r) { return QVariant(r.episodeId); }},
                       {"numberText", [](const R &r) { return QVariant(r.numberText); }},
                       {"title", [](const R &r) { return QVariant(r.title); }},
                       {"state", [](const R &r) { return QVariant(r.state); }},
                       {"statusText", [](const R &r) { return QVariant(r.statusText); }},
                       {"statusWarns", [](const R &r) { return QVariant(r.statusWarns); }},
                       {"progress", [](const R &r) { return QVariant(r.progress); }}});
}

void EpisodeDownloadRowModel::setRows(QList<EpisodeDownloadRow> rows)
{
    m_rows = std::move(rows);
    // The qualified name is needed; a bare setRows would call this method again.
    fw::CellListModel::setRows(m_rows);
}

EpisodeDownloadPickerViewModel::EpisodeDownloadPickerViewModel(QObject *parent)
    : QObject(parent), m_rows(new EpisodeDownloadRowModel(this)) {}

EpisodeDownloadPickerViewModel::EpisodeDownloadPickerViewModel(fw::ProviderContainer &cells, QObject *parent)
    : EpisodeDownloadPickerViewModel(parent)
{
    // Inside a constructor the virtual call resolves to this class's own takeContainer().
    takeContainer(cells);
}

void EpisodeDownloadPickerViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    // Takes any arguments because the two providers deliver different types. The delivered value
    // is ignored, as rebuild() reads both again.
    const auto again = [this](const auto &...) { rebuild(); };
    m_subscriptions.push_back(m_cells->listen(offlineDownloadsProvider, again));
    m_subscriptions.push_back(m_cells->listen(playbackHoldsConnectionProvider, again));
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &EpisodeDownloadPickerViewModel::rebuild);
}

EpisodeDownloadPickerViewModel::~EpisodeDownloadPickerViewModel() { *m_alive = false; }

// Writer of the QML property. A value of another type is ignored and the previous request stays.
void EpisodeDownloadPickerViewModel::setRequest(const QVariant &request)
{
    if (request.canConvert<EpisodeDownloadPickerRequest>())
        setRequest(request.value<EpisodeDownloadPickerRequest>());
}

void EpisodeDownloadPickerViewModel::setRequest(EpisodeDownloadPickerRequest request)
{
    m_request = std::move(request);
    // Seasons without episodes are dropped here, so every season index in this class counts
    // positions in m_seasons, not in the request's own list.
    m_seasons.clear();
    for (const Season &s : m_request.info.seasons)
        if (!s.episodes.isEmpty())
            m_seasons.push_back(s);
    m_seasonIndex = 0;
    m_initialRow = -1;
    if (m_request.initialEpisodeId) {
        for (int i = 0; i < m_seasons.size(); ++i) {
            const auto &episodes = m_seasons[i].episodes;
            for (int j = 0; j < episodes.size(); ++j) {
                if (episodeIdOf(episodes[j].id) == m_request.initialEpisodeId) {
                    m_seasonIndex = i;
                    m_initialRow = j > 0 ? j - 1 : -1;
                    // Moves the outer index past the end so that both loops stop. The first match
                    // wins if the same episode id is listed twice.
                    i = int(m_seasons.size());
                    break;
                }
            }
        }
    }
    rebuild();
}

// In the order of m_seasons, so a label's position is the index selectSeason() expects.
QStringList EpisodeDownloadPickerViewModel::seasonLabels() const
{
    QStringList out;
    for (const Season &s : m_seasons)
        out << pickerTexts().offlineLibrarySeason(s.number);
    return out;
}

int EpisodeDownloadPickerViewModel::largestSeason() const
{
    qsizetype n = 0;
    for (const Season &s : m_seasons)
        n = std::max(n, s.episodes.size());
    return int(n);
}

// Null when there are no seasons. The pointer leads into m_seasons and goes stale with the next
// setRequest(), so coroutines must finish with it before they first suspend.
const Season *EpisodeDownloadPickerViewModel::selectedSeason() const
{
    return m_seasonIndex >= 0 && m_seasonIndex < m_seasons.size() ? &m_seasons[m_seasonIndex] : nullptr;
}

// Episodes without a usable id are left out, since no record could be matched to them. Callers
// rely on this when they dereference episodeIdOf() unchecked.
QList<Episode> EpisodeDownloadPickerViewModel::listedEpisodes() const
{
    QList<Episode> out;
    if (const Season *s = selectedSeason())
        for (const Episode &e : s->episodes)
            if (episodeIdOf(e.id))
                out.push_back(e);
    return out;
}

void EpisodeDownloadPickerViewModel::rebuild()
{
    const auto records = recordsByEpisode(m_cells->read(offlineDownloadsProvider));
    const bool playbackHolds = m_cells->read(playbackHoldsConnectionProvider);
    const QString series = m_request.info.series.name;
    const QLocale locale(LanguageController::instance()->localeName());
    QList<EpisodeDownloadRow> rows;
    int completed = 0;
    bool startable = false;
    const QList<Episode> listed = listedEpisodes();
    for (const Episode &e : listed) {
        const qint64 id = *episodeIdOf(e.id);
        const auto it = records.constFind(id);
        const std::optional<OfflineDownloadRecord> record = it == records.cend() ? std::nullopt : std::optional(*it);
        EpisodeDownloadRow row;
        // Written back from the parsed number, so an id given as " 007 " becomes "7" in the row.
        row.episodeId = QString::number(id);
        const auto number = episodeRowNumber(e, series);
        row.numberText = number ? QString::number(*number) : QString();
        // Gets the number already worked out above, so a title that falls back to the number
        // agrees with numberText.
        row.title = episodeRowTitle(e, series, number);
        // Stays "none" for a cancelled record too, as no branch below matches it; such a row looks
        // like one never downloaded.
        row.state = QStringLiteral("none");
        startable = startable || canStart(record);
        if (record) {
            if (record->isCompleted()) {
                ++completed;
                row.state = QStringLiteral("completed");
                row.statusText = pickerTexts().downloadedShort();
                // The size is added only when it is known and above zero.
                if (record->totalBytes && *record->totalBytes >= 1)
                    row.statusText += QStringLiteral(" · ") + pickerTexts().storageGigabytes(formatStorageGigabytes(*record->totalBytes, locale));
            } else if (record->status == downloadstatus::queued) {
                row.state = QStringLiteral("queued");
                row.statusText = playbackHolds ? pickerTexts().downloadPausedForPlayback() : pickerTexts().downloadQueuedShort();
            } else if (record->status == downloadstatus::downloading) {
                row.state = QStringLiteral("downloading");
                // Clamped before it is shown, so bar and text agree: 0.456 gives "46 %" and 1.2
                // gives "100 %".
                row.progress = std::clamp(record->progress, 0.0, 1.0);
                row.statusText = pickerTexts().downloadInProgress() + QLatin1Char(' ') + QString::number(qRound(row.progress * 100))
                    + QStringLiteral(" %");
            } else if (record->status == downloadstatus::failed) {
                row.state = QStringLiteral("failed");
                row.statusText = offlineDownloadFailureText(pickerTexts(), record->error);
                row.statusWarns = true;
            }
        }
        rows.push_back(row);
    }
    // Counts against the listed episodes: with 12 in the season, 2 of them without a usable id and
    // 3 completed, the summary gets 3 and 10.
    m_summary = pickerTexts().downloadSeasonSummary(completed, listed.size());
    m_canDownloadSeason = selectedSeason() && startable;
    // Rows, summary and button state are all in place before the signal, so a reader reacting to
    // changed() sees one consistent state.
    m_rows->setRows(rows);
    Q_EMIT changed();
}

void EpisodeDownloadPickerViewModel::selectSeason(int index)
{
    // Choosing the current season again returns early and so keeps m_initialRow.
    if (index == m_seasonIndex || index < 0 || index >= m_seasons.size())
        return;
    m_seasonIndex = index;
    // The initial row belongs to the season of the requested episode and means nothing in another
    // one.
    m_initialRow = -1;
    rebuild();
}

// The episode is taken by value because the coroutine may outlive the list it came from.
QCoro::Task<> EpisodeDownloadPickerViewModel::startEpisode(Episode episode, qint64 seasonNumber)
{
    if (!episodeIdOf(episode.id))
        co_return;
    // The shared pointer keeps the notifier alive across the wait. The request is built before
    // suspending and no member is used afterwards, so the view model may go away meanwhile.
    auto notifier = std::static_pointer_cast<OfflineDownloadsNotifier>(m_cells->read(offlineDownloadsProvider.notifier()).retainSelf());
    co_await notifier->startSeriesEpisodeDownload(episodeRequest(episode, seasonNumber, m_request));
}

void EpisodeDownloadPickerViewModel::primaryAction(const QString &episodeId)
{
    const auto id = episodeIdOf(episodeId);
    const Season *season = selectedSeason();
    if (!id || !season)
        return;
    const auto records = recordsByEpisode(m_cells->read(offlineDownloadsProvider));
    const auto it = records.constFind(*id);
    const std::optional<OfflineDownloadRecord> record = it == records.cend() ? std::nullopt : std::optional(*it);
    auto &notifier = m_cells->read(offlineDownloadsProvider.notifier());
    // Checked before canStart(), which refuses transfers in flight as well. A completed episode
    // passes neither test, so a tap on it does nothing here.
    if (record && record->isInFlight()) {
        detachPickerTask(notifier.cancelDownload(OfflineDownloadRecord::innerKeySeriesEpisode(*id)));
        return;
    }
    if (!canStart(record))
        return;
    for (const Episode &e : season->episodes)
        if (episodeIdOf(e.id) == id)
            detachPickerTask(startEpisode(e, season->number));
}

void EpisodeDownloadPickerViewModel::deleteEpisode(const QString &episodeId)
{
    if (const auto id = episodeIdOf(episodeId))
        detachPickerTask(m_cells->read(offlineDownloadsProvider.notifier()).removeDownload(OfflineDownloadRecord::innerKeySeriesEpisode(*id)));
}

void EpisodeDownloadPickerViewModel::downloadSeason()
{
    // Uses the flag from the last rebuild(); the task reads the records again and picks the
    // episodes itself.
    if (m_canDownloadSeason)
        detachPickerTask(downloadSeasonTask());
}

QCoro::Task<> EpisodeDownloadPickerViewModel::downloadSeasonTask()
{
    const Season *season = selectedSeason();
    if (!season)
        co_return;
    const auto records = recordsByEpisode(m_cells->read(offlineDownloadsProvider));
    // The choice is made once, before the first wait. An episode that becomes startable later is
    // not added to this run.
    QList<Episode> startable;
    for (const Episode &e : listedEpisodes()) {
        const auto it = records.constFind(*episodeIdOf(e.id));
        if (canStart(it == records.cend() ? std::nullopt : std::optional(*it)))
            startable.push_back(e);
    }
    // the run belongs to the app's cells, not to the panel: it goes on after the panel closes
    fw::ProviderContainer *cells = m_cells;
    auto notifier = std::static_pointer_cast<OfflineDownloadsNotifier>(cells->read(offlineDownloadsProvider.notifier()).retainSelf());
    // Copies of the request and the season number, because the loop below suspends and by then
    // this object and its season list may be gone.
    const EpisodeDownloadPickerRequest picker = m_request;
    const qint64 seasonNumber = season->number;
    for (const Episode &e : startable) {
        const qint64 id = *episodeIdOf(e.id);
        // settled once the notifier shows the episode queued or downloading, or its start returned
        auto settled = std::make_shared<bool>(false);
        // Set up before the start, so a change made while the start is running is not missed. The
        // flag is shared by the listener, the start and the loop, and whichever sets it first lets
        // the run go on.
        auto watch = cells->listen(offlineDownloadsProvider, [settled, id](const QList<OfflineDownloadRecord> &list) {
            for (const auto &r : list)
                if (r.contentKind == downloadkind::seriesEpisode && r.streamId == id && r.isInFlight())
                    *settled = true;
        });
        // Not awaited, so the loop can move on as soon as the record is in flight, even if the
        // start itself has not returned. The flag is also set after a caught failure; otherwise
        // one failed episode would hold up the rest of the season.
        [](std::shared_ptr<OfflineDownloadsNotifier> n, OfflineEpisodeRequest request, std::shared_ptr<bool> settled) -> QCoro::Task<> {
            try {
                co_await n->startSeriesEpisodeDownload(request);
            } catch (const std::exception &ex) {
                qWarning().noquote() << "[Downloads] starting an episode failed:" << ex.what();
            }
            *settled = true;
        }(notifier, episodeRequest(e, seasonNumber, picker), settled);
        // Checks the flag every 20 ms and leaves the event loop free in between. With three
        // startable episodes, the second is requested only once the first has settled.
        while (!*settled)
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        watch.close();
    }
}

} // namespace tavoro
