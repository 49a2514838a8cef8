/*
 * Builds the day list and programme rows of a channel's catch-up view and opens the chosen
 * programme. A change of stream or archive goes through bindSource(), which settles on the archive
 * stream, then bindProgrammes(), which follows that stream's programmes, then rebuild() for status
 * and days, and rebuildRows() for the selected day. Later provider changes enter this chain at the
 * step they affect. The rows shown and the programmes behind them are filled together, so a row
 * number from the view finds its programme again.
 */
#include "live_catchup_view_model.h"

#include "core/models/display_labels.h"
#include "core/prefs/appearance_preferences.h"
#include "framework/clock.h"
#include "framework/qml_container.h"
#include "l10n/language_controller.h"
#include "live_app_hooks.h"
#include "live_replay_cells.h"

#include <QCoreApplication>
#include <QTimer>

#include <QLocale>

namespace tavoro {

namespace {

// Follows the language chosen in the app, which may differ from the system's.
QLocale interfaceLocale()
{
    return QLocale(LanguageController::instance()->localeName());
}

// A programme from 20:00 to 21:00 gives 0.25 at 20:15. One shorter than a second gives 0, which
// avoids dividing by zero.
double onAirProgress(const CatchupProgramme &p, const QDateTime &now)
{
    const qint64 length = p.start.secsTo(p.stop);
    if (length < 1)
        return 0;
    return std::clamp(double(p.start.secsTo(now)) / double(length), 0.0, 1.0);
}

} // namespace

QString catchupDayLabel(const QDate &date, const QDateTime &now, const QTimeZone &zone, const QLocale &locale)
{
    const qint64 ago = catchupDaysAgo(date, now, zone);
    if (ago == 0)
        return LanguageController::instance()->message(QStringLiteral("catchupDayToday"));
    if (ago == 1)
        return LanguageController::instance()->message(QStringLiteral("sportsYesterday"));
    // Some locales shorten weekdays with a dot and in lower case: French "lun." becomes "Lun".
    QString name = locale.toString(date, QStringLiteral("ddd"));
    name.remove(QLatin1Char('.'));
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

// The system's clock format is a starting value; bindSource() replaces it with the user's
// preference.
LiveCatchupViewModel::LiveCatchupViewModel(QObject *parent)
    : QObject(parent)
    , m_twelveHour(usesTwelveHourClock(DisplayContext::system()))
{
}

LiveCatchupViewModel::LiveCatchupViewModel(fw::ProviderContainer &container, QObject *parent)
    : LiveCatchupViewModel(parent)
{
    m_cells.emplace(container);
}

fw::QmlCellBridge *LiveCatchupViewModel::cells()
{
    // Looked up on demand and tried again at the next call when no container is found yet, so
    // callers must handle null.
    if (!m_cells) {
        if (fw::ProviderContainer *container = fw::containerOf(this))
            m_cells.emplace(*container);
    }
    return m_cells ? &*m_cells : nullptr;
}

void LiveCatchupViewModel::setStreamId(qint64 id)
{
    if (id == m_channel.streamId)
        return;
    m_channel.streamId = id;
    Q_EMIT channelChanged();
    bindSource();
}

void LiveCatchupViewModel::setChannelName(const QString &name)
{
    if (name == m_channel.name)
        return;
    m_channel.name = name;
    Q_EMIT channelChanged();
}

void LiveCatchupViewModel::setLogo(const QString &logo)
{
    const QString trimmed = logo.trimmed();
    if (trimmed == this->logo())
        return;
    // A blank logo is stored as no icon at all.
    m_channel.streamIcon = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    Q_EMIT channelChanged();
}

void LiveCatchupViewModel::setArchiveStreamId(qint64 id)
{
    if (id == m_archiveStreamId)
        return;
    m_archiveStreamId = id;
    Q_EMIT channelChanged();
    bindSource();
}

void LiveCatchupViewModel::setArchiveDays(int days)
{
    if (days == m_archiveDays)
        return;
    m_archiveDays = days;
    Q_EMIT channelChanged();
    // The days count just for an archive named by the caller; a source that was looked up brings
    // its own duration.
    if (m_archiveStreamId > 0)
        bindSource();
}

void LiveCatchupViewModel::setTimeZone(const QTimeZone &zone)
{
    m_zone = zone;
    // The zone affects day grouping and time labels, not the data, so the bindings stay.
    rebuild();
}

void LiveCatchupViewModel::bindSource()
{
    fw::QmlCellBridge *bridge = cells();
    // The previous source and its programmes go before anything new is bound, so a rebuild cannot
    // mix the old channel's programmes with the new one.
    m_source.reset();
    m_sourceSettled = false;
    m_programmeCells.reset();
    if (!bridge)
        return;
    bridge->clear();
    // the clock the user chose in the settings, kept as it changes
    bridge->bind(twelveHourClockEnabledProvider, [this](bool twelveHour) {
        if (twelveHour == m_twelveHour)
            return;
        m_twelveHour = twelveHour;
        // The clock format changes labels alone, so days and selection need no rebuild.
        rebuildRows();
    });
    // Set without refreshing the rows, since each path below ends in a rebuild.
    m_twelveHour = bridge->readOr(twelveHourClockEnabledProvider, false);
    if (m_archiveStreamId > 0) {
        // the caller named the archive: nothing to look up
        StreamItem source;
        source.streamId = m_archiveStreamId;
        source.name = m_channel.name;
        source.tvArchive = 1;
        source.tvArchiveDuration = m_archiveDays;
        m_source = source;
        m_sourceSettled = true;
        bindProgrammes();
        return;
    }
    const qint64 id = m_channel.streamId;
    if (id <= 0) {
        // Without a stream id the source stays unsettled, so the status reads "loading", not
        // "empty".
        rebuild();
        return;
    }
    auto onSource = [this](const fw::AsyncValue<std::optional<StreamItem>> &value) {
        // a failure to find the source reads as no source: nothing to catch up on
        const bool settled = !value.isLoading() || value.hasValue();
        std::optional<StreamItem> next = value.hasValue() ? value.value() : std::nullopt;
        const bool sourceChanged = next != m_source;
        m_sourceSettled = settled;
        m_source = std::move(next);
        // An unchanged source keeps its programme binding and is merely redrawn; bindProgrammes()
        // does its own rebuild.
        if (sourceChanged)
            bindProgrammes();
        else
            rebuild();
    };
    bridge->bind(liveCatchupSourceProvider(id), onSource);
    // Handles the present value at once through the same path as later changes, so the view has a
    // status without waiting for one.
    onSource(bridge->readOr(liveCatchupSourceProvider(id), fw::AsyncValue<std::optional<StreamItem>>()));
}

void LiveCatchupViewModel::bindProgrammes()
{
    m_programmeCells.reset();
    if (m_source && cells()) {
        // The programmes have a bridge of their own, because this method also runs inside a
        // callback of the source's bridge, which must not be torn down there.
        m_programmeCells.emplace(cells()->container());
        m_programmeCells->bind(catchupProgrammesProvider(m_source->streamId), [this](const auto &) { rebuild(); });
    }
    rebuild();
}

void LiveCatchupViewModel::rebuild()
{
    const QDateTime now = fw::Clock::instance().now();
    m_days.clear();
    if (!m_source) {
        m_status = m_sourceSettled ? QStringLiteral("empty") : QStringLiteral("loading");
    } else {
        const auto &value = m_programmeCells->readOr(catchupProgrammesProvider(m_source->streamId),
                                                     fw::AsyncValue<QList<CatchupProgramme>>());
        // Loading wins over an old error or an old value, so a retry after a failure shows
        // "loading" again.
        if (value.hasError() && !value.isLoading()) {
            m_status = QStringLiteral("failed");
        } else if (!value.hasValue() || value.isLoading()) {
            m_status = QStringLiteral("loading");
        } else {
            // A source that gives no archive duration counts as 0 days.
            const CatchupGuide guide = buildCatchupGuide(value.value(), m_source->tvArchiveDuration.value_or(0), now);
            m_days = catchupDays(guide, now, m_zone);
            m_status = m_days.isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
        }
    }
    const QLocale locale = interfaceLocale();
    m_dayRows.clear();
    for (const CatchupDay &d : std::as_const(m_days))
        m_dayRows.append(QVariantMap{{QStringLiteral("weekday"), catchupDayLabel(d.date, now, m_zone, locale)},
                                     {QStringLiteral("date"), locale.toString(d.date, QStringLiteral("d MMM"))}});
    // The chosen position survives a refresh where it can: index 6 becomes 2 when three days are
    // left, and 0 when none are.
    m_selected = m_days.isEmpty() ? 0 : std::clamp(m_selected, 0, int(m_days.size()) - 1);
    rebuildRows();
}

// Reads the time afresh for the on-air progress and always ends in contentChanged(), even when no
// day is left and both lists are empty.
void LiveCatchupViewModel::rebuildRows()
{
    const QDateTime now = fw::Clock::instance().now();
    DisplayContext context = DisplayContext::system();
    context.locale = interfaceLocale();
    context.alwaysUse24HourFormat = !m_twelveHour;
    m_programmeRows.clear();
    m_rowProgrammes.clear();
    if (m_selected >= 0 && m_selected < m_days.size()) {
        const CatchupDay &day = m_days[m_selected];
        auto add = [&](const CatchupProgramme &p, bool onAir) {
            m_rowProgrammes.append(p);
            // The on-air row has a fixed key and the others use their start time, so a key does
            // not depend on the row's position.
            m_programmeRows.append(QVariantMap{
                {QStringLiteral("key"), onAir ? QStringLiteral("on-air") : QString::number(p.start.toMSecsSinceEpoch())},
                {QStringLiteral("title"), p.title},
                {QStringLiteral("start"), clockLabel(context, p.start.toTimeZone(m_zone))},
                {QStringLiteral("end"), clockLabel(context, p.stop.toTimeZone(m_zone))},
                {QStringLiteral("onAir"), onAir},
                {QStringLiteral("progress"), onAir ? onAirProgress(p, now) : 0.0}});
        };
        // Added first, so the programme on air is row 0 of its day.
        if (day.onAir)
            add(*day.onAir, true);
        for (const CatchupProgramme &p : day.programmes)
            add(p, false);
    }
    Q_EMIT contentChanged();
}

void LiveCatchupViewModel::setSelectedDay(int index)
{
    if (m_days.isEmpty())
        return;
    // With 7 days, -1 selects the first and 9 the last.
    index = std::clamp(index, 0, int(m_days.size()) - 1);
    if (index == m_selected)
        return;
    m_selected = index;
    rebuildRows();
}

QString LiveCatchupViewModel::locationFor(int row) const
{
    // An empty result means there is nothing to open, and play() turns it into false.
    if (!m_source || row < 0 || row >= m_rowProgrammes.size())
        return {};
    return liveCatchupLocation(m_channel, m_rowProgrammes[row], *m_source);
}

QVariantMap LiveCatchupViewModel::programmeAt(int row) const
{
    if (row < 0 || row >= m_rowProgrammes.size())
        return {};
    const CatchupProgramme &p = m_rowProgrammes[row];
    // Passed as doubles, the number type of QML; milliseconds since 1970 fit without rounding.
    return {{QStringLiteral("startMs"), double(p.start.toMSecsSinceEpoch())},
            {QStringLiteral("stopMs"), double(p.stop.toMSecsSinceEpoch())},
            {QStringLiteral("title"), p.title}};
}

// True means the push has been queued, not that a page has opened: the hook is checked when the
// timer fires.
bool LiveCatchupViewModel::play(int row)
{
    const QString location = locationFor(row);
    fw::QmlCellBridge *bridge = cells();
    if (location.isEmpty() || !bridge)
        return false;
    // Read now and captured along with the location, because this object may be destroyed before
    // the timer fires. For the same reason the timer is tied to the application, not to this
    // object.
    std::shared_ptr<LiveAppHooks> hooks = bridge->read(liveAppHooksProvider);
    // after the dialog has gone: a page pushed under an open dialog would stay beneath it
    QTimer::singleShot(0, QCoreApplication::instance(), [hooks, location] {
        if (hooks->push)
            hooks->push(location);
    });
    return true;
}

void LiveCatchupViewModel::retry()
{
    // Reloads the programmes and not the source lookup, whose failure shows as "empty" and not as
    // "failed".
    if (m_source && cells())
        cells()->container().invalidate(catchupProgrammesProvider(m_source->streamId));
}

} // namespace tavoro
