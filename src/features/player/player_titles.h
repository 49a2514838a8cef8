// The titles the player's bars show for films, episodes and replays: the episode marker and
// line from the series queue, the film and episode bar's title block (a replay's programme under
// its channel, with the next programme of the channel's archive), and the compact header's two
// lines. The replay being played and the archive list it is read from are cells of their own.
#pragma once

#include "core/catchup/catchup_programme.h"
#include "core/models/display_labels.h"
#include "framework/cells.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"
#include "player_state.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

#include <optional>

namespace tavoro {

struct SeriesPlaybackQueueState;

// The programme a replay plays now: it moves on when the replay continues with the next one.
struct PlayerCatchupSession {
    qint64 streamId{0};
    QDateTime start;
    QDateTime end;
    bool operator==(const PlayerCatchupSession &) const = default;
};
class PlayerCatchupSessionNotifier : public fw::Notifier<std::optional<PlayerCatchupSession>> {
public:
    std::optional<PlayerCatchupSession> build() override { return std::nullopt; }
    void set(std::optional<PlayerCatchupSession> session) { setState(std::move(session)); }
};
inline const auto playerCatchupSessionProvider =
    fw::NotifierProvider<PlayerCatchupSessionNotifier>({.name = "playerCatchupSessionProvider"});

// A channel's archive as the panel lists it; served by the live family (empty without it).
QCoro::Task<QList<CatchupProgramme>> noPlayerCatchupProgrammes(fw::Ref &ref, qint64 streamId);
inline const auto playerCatchupProgrammesProvider = fw::FutureProviderFamily<QList<CatchupProgramme>, qint64>(
    &noPlayerCatchupProgrammes, {.name = "playerCatchupProgrammesProvider", .autoDispose = true});

// "S2 E5 · " for season 2, episode 5; empty unless both are at least 1.
QString playerEpisodeMarker(std::optional<int> season, std::optional<int> episode);

struct PlayerTitleLines {
    QString title;
    std::optional<QString> episodeLine;
    std::optional<QString> seriesName;
    bool operator==(const PlayerTitleLines &) const = default;
};
// The state's title, with the queue's current episode (its index clamped) when the route names
// the queue's series and that entry has a title.
PlayerTitleLines playerTitleLines(const QString &title, const std::optional<SeriesPlaybackQueueState> &queue,
                                  std::optional<qint64> routeSeriesId);

// "Next · 21:00 · News": the archive's programme after the one replayed, once it has started
// (and is on air or recorded); none otherwise.
std::optional<QString> catchupUpNextText(const QList<CatchupProgramme> &programmes, const QDateTime &now,
                                         const PlayerCatchupSession &session, const QString &nextWord,
                                         const DisplayContext &context);

struct PlayerTitleStack {
    QString kicker;
    QString title;
    QString subtitle;
    bool operator==(const PlayerTitleStack &) const = default;
};
// The film and episode bar's block: a replay's programme under its channel (the whole title
// without a separator) over the up-next line; an episode's series over its episode line; else
// the title alone.
PlayerTitleStack playerBottomTitle(const QString &type, const PlayerTitleLines &lines, const std::optional<QString> &upNext);

class PlayerTitles : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString routeLocation READ routeLocation WRITE setRouteLocation NOTIFY inputsChanged)
    // the catalogue's "Next", from the page
    Q_PROPERTY(QString nextWord READ nextWord WRITE setNextWord NOTIFY inputsChanged)
    Q_PROPERTY(QString bottomKicker READ bottomKicker NOTIFY changed)
    Q_PROPERTY(QString bottomTitle READ bottomTitle NOTIFY changed)
    Q_PROPERTY(QString bottomSubtitle READ bottomSubtitle NOTIFY changed)
    // the compact header of films and episodes: the episode line over the series, else the title
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
    Q_PROPERTY(bool headerIsEpisode READ headerIsEpisode NOTIFY changed)

public:
    explicit PlayerTitles(QObject *parent = nullptr);
    explicit PlayerTitles(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~PlayerTitles() override;

    QString routeLocation() const { return m_routeLocation; }
    void setRouteLocation(const QString &location);
    QString nextWord() const { return m_nextWord; }
    void setNextWord(const QString &word);
    QString bottomKicker() const { return m_bottom.kicker; }
    QString bottomTitle() const { return m_bottom.title; }
    QString bottomSubtitle() const { return m_bottom.subtitle; }
    QString headerTitle() const { return m_lines.episodeLine.value_or(m_lines.title); }
    QString headerSubtitle() const { return m_lines.episodeLine ? m_lines.seriesName.value_or(QString()) : QString(); }
    bool headerIsEpisode() const { return m_lines.episodeLine.has_value(); }

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    void classBegin() override;
    void takeContainer(fw::ProviderContainer &container) override;
    void follow();
    void rebuild();

    fw::ProviderContainer *m_container{nullptr};
    std::optional<fw::QmlCellBridge> m_cells;
    std::optional<fw::QmlCellBridge> m_archiveCells;
    qint64 m_archiveStreamId{0};
    QString m_routeLocation;
    QString m_nextWord;
    PlayerTitleLines m_lines;
    PlayerTitleStack m_bottom;
    fw::Timer m_refresh;
};

} // namespace tavoro
