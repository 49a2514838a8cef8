// What the bar of a live channel shows and offers: the programme on air as main title under
// the channel (or the channel alone), the programme's progress with its times and the next
// title, which actions the row carries (catch-up from the source with an archive, sources when
// there are several, the favourite of a real channel), text labels in wide windows, and the
// catch-up location of a programme chosen from the catch-up menu. The back-to-live location of
// a replay comes from the same place.
#pragma once

#include "core/models/short_epg_listing.h"
#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"
#include "player_state.h"

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

#include <optional>

namespace tavoro {

// Now and next of one channel from the provider's short guide; served by the live family
// (nothing without it: the bar then shows the channel's name alone).
QCoro::Task<QList<ShortEpgListing>> noPlayerShortGuide(fw::Ref &ref, qint64 streamId);
inline const auto playerShortGuideProvider = fw::FutureProviderFamily<QList<ShortEpgListing>, qint64>(
    &noPlayerShortGuide, {.name = "playerShortGuideProvider", .autoDispose = true});

// The page of the catch-up menu's content under qrc:/TavoroTV/; empty while no family serves one.
inline const auto playerCatchupSheetPageProvider =
    fw::Provider<QString>([](fw::Ref &) { return QString(); }, {.name = "playerCatchupSheetPageProvider"});

namespace livebar {
// From this window width on the action row carries text labels.
inline constexpr double labelsFromWidth = 1100;
inline constexpr fw::Millis progressRefresh{30000};
} // namespace livebar

// The source whose archive the catch-up menu offers: the current source when it has one, else
// the first source with one; none without.
std::optional<PlaybackSourceOption> catchupSourceOption(const QList<PlaybackSourceOption> &options, qint64 currentStreamId);

// A guide time as an instant: the listing's epoch field, else its text.
std::optional<QDateTime> listingStart(const ShortEpgListing &listing);
std::optional<QDateTime> listingEnd(const ShortEpgListing &listing);
// The elapsed share of the listing at now; none outside it, without both times, or when it
// ends before it starts.
std::optional<double> listingProgress(const ShortEpgListing &listing, const QDateTime &now);

// A replay's title is "programme · channel": the channel after the last separator, the
// programme before it (empty when there is none); without a separator the whole title.
struct CatchupTitleParts {
    QString channel;
    QString programme;
    bool operator==(const CatchupTitleParts &) const = default;
};
CatchupTitleParts splitCatchupTitle(const QString &title);

// A replay's way back: its "live" value when that is a live player location; empty otherwise.
QString replayLiveLocation(const QString &type, const QString &liveLocation);

class PlayerLiveBar : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The page's current location (the router's), for the way back from a replay.
    Q_PROPERTY(QString routeLocation READ routeLocation WRITE setRouteLocation NOTIFY inputsChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY inputsChanged)
    Q_PROPERTY(bool showLabels READ showLabels NOTIFY inputsChanged)

    Q_PROPERTY(QString channelName READ channelName NOTIFY contentChanged)
    // The programme on air when the guide names one, else the channel.
    Q_PROPERTY(QString mainTitle READ mainTitle NOTIFY contentChanged)
    // The channel above the programme; empty without a programme.
    Q_PROPERTY(QString kicker READ kicker NOTIFY contentChanged)
    Q_PROPERTY(bool hasTimeline READ hasTimeline NOTIFY contentChanged)
    Q_PROPERTY(double progress READ progress NOTIFY contentChanged)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY contentChanged)
    Q_PROPERTY(QString endLabel READ endLabel NOTIFY contentChanged)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY contentChanged)

    Q_PROPERTY(bool catchupAvailable READ catchupAvailable NOTIFY contentChanged)
    Q_PROPERTY(qint64 catchupStreamId READ catchupStreamId NOTIFY contentChanged)
    Q_PROPERTY(int catchupArchiveDays READ catchupArchiveDays NOTIFY contentChanged)
    Q_PROPERTY(bool sourcesShown READ sourcesShown NOTIFY contentChanged)
    Q_PROPERTY(bool favoriteShown READ favoriteShown NOTIFY contentChanged)
    Q_PROPERTY(QString catchupSheetPage READ catchupSheetPage CONSTANT)
    // The compact top bar's two lines: the channel over the programme (live and replays);
    // empty for other items.
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY contentChanged)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY contentChanged)
    // The live location a replay goes back to; empty when there is none.
    Q_PROPERTY(QString backToLiveLocation READ backToLiveLocation NOTIFY contentChanged)

public:
    explicit PlayerLiveBar(QObject *parent = nullptr);
    explicit PlayerLiveBar(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~PlayerLiveBar() override;

    QString routeLocation() const { return m_routeLocation; }
    void setRouteLocation(const QString &location);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool showLabels() const { return m_windowWidth >= livebar::labelsFromWidth; }

    QString channelName() const { return m_channelName; }
    QString mainTitle() const { return m_programmeTitle.isEmpty() ? m_channelName : m_programmeTitle; }
    QString kicker() const { return m_programmeTitle.isEmpty() ? QString() : m_channelName; }
    bool hasTimeline() const { return m_progress.has_value(); }
    double progress() const { return m_progress.value_or(0); }
    QString startLabel() const { return m_startLabel; }
    QString endLabel() const { return m_endLabel; }
    QString nextTitle() const { return m_nextTitle; }
    bool catchupAvailable() const { return m_catchup.has_value(); }
    qint64 catchupStreamId() const { return m_catchup ? m_catchup->streamId : 0; }
    int catchupArchiveDays() const { return m_catchup ? m_catchup->catchupDays.value_or(0) : 0; }
    bool sourcesShown() const { return m_state && m_state->sourceOptions.size() > 1; }
    bool favoriteShown() const { return m_state && m_state->isLive() && m_state->streamId >= 1; }
    QString catchupSheetPage() const;
    QString backToLiveLocation() const;
    QString headerTitle() const;
    QString headerSubtitle() const;

    // The live location the chosen replay returns to: this location on the source playing now.
    Q_INVOKABLE QString returnLocation() const;
    // The replay location of a programme from the catch-up menu (times in epoch ms), titled
    // "programme · channel" so the bars can split it again; empty without a catch-up source.
    Q_INVOKABLE QString catchupLocation(double startMs, double stopMs, const QString &programmeTitle) const;

    // The clock the labels are written in (tests); the system's by default.
    void setTwelveHourClock(bool twelveHour);

Q_SIGNALS:
    void inputsChanged();
    void contentChanged();

private:
    void classBegin() override;
    void takeContainer(fw::ProviderContainer &container) override;
    void follow();
    void rebuild();

    fw::ProviderContainer *m_container{nullptr};
    std::optional<fw::QmlCellBridge> m_stateCells;
    std::optional<fw::QmlCellBridge> m_guideCells;
    qint64 m_guideStreamId{0};
    std::optional<PlayerState> m_state;
    QString m_routeLocation;
    double m_windowWidth{0};
    std::optional<bool> m_twelveHour;
    fw::Timer m_refresh;

    QString m_channelName;
    QString m_programmeTitle;
    std::optional<double> m_progress;
    QString m_startLabel;
    QString m_endLabel;
    QString m_nextTitle;
    std::optional<PlaybackSourceOption> m_catchup;
};

} // namespace tavoro
