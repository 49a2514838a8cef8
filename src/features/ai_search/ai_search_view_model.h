// The AI search screen's state as the page shows it: which status (a block's notice, the
// examples, the running phase, a failure's message, an empty answer) or the results, the hits
// grouped into films, shows and channels as the libraries' tiles, and the prompt rules (at most
// 500 UTF-16 units, never half an emoji; a blank prompt or a running search starts nothing).
#pragma once

#include "core/ai_search/ai_search_state.h"
#include "framework/cells.h"
#include "framework/qml_container.h"
#include "shared/library/library_tile_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

namespace aisearchscreen {
inline constexpr int kPromptUnits = 500;
} // namespace aisearchscreen

// What the area under the composer shows; availability: none while it is not known yet.
enum class AiSearchStatus {
    nothing,
    noPlaylist,
    rawSources,
    catalogNotReady,
    catalogMissing,
    catalogEmpty,
    examples,
    loading,
    results,
    empty,
    unavailable,
    quotaMinute,
    quotaDay,
    generic,
};
AiSearchStatus aiSearchStatusOf(const AiSearchState &state, const std::optional<std::optional<AiSearchBlock>> &availability);
QString aiSearchStatusName(AiSearchStatus status);

// The hits regrouped by kind, each group in the hits' order; channel hits run on as one group.
struct AiSearchGroups {
    QList<Movie> movies;
    QList<Series> series;
    QList<StreamItem> channels;
};
AiSearchGroups groupAiSearchHits(const QList<AiSearchHit> &hits);

class AiSearchViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // one of the AiSearchStatus names ("examples", "loading", "results", "quotaDay", ...)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // the idle header shows (the state is idle)
    Q_PROPERTY(bool idle READ idle NOTIFY changed)
    // the message key of the running phase
    Q_PROPERTY(QString phaseKey READ phaseKey NOTIFY changed)
    Q_PROPERTY(tavoro::LibraryTileModel *movies READ movies CONSTANT)
    Q_PROPERTY(tavoro::LibraryTileModel *series READ series CONSTANT)
    Q_PROPERTY(int movieCount READ movieCount NOTIFY changed)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY changed)
    // {streamId, name, logo, location} per channel
    Q_PROPERTY(QVariantList channels READ channels NOTIFY changed)
    Q_PROPERTY(int promptLimit READ promptLimit CONSTANT)

public:
    explicit AiSearchViewModel(QObject *parent = nullptr);
    explicit AiSearchViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~AiSearchViewModel() override;

    QString status() const { return aiSearchStatusName(m_status); }
    AiSearchStatus statusValue() const { return m_status; }
    bool loading() const { return m_status == AiSearchStatus::loading; }
    bool idle() const { return m_idle; }
    QString phaseKey() const { return m_phaseKey; }
    LibraryTileModel *movies() const { return m_movies; }
    LibraryTileModel *series() const { return m_series; }
    int movieCount() const { return int(m_groups.movies.size()); }
    int seriesCount() const { return int(m_groups.series.size()); }
    QVariantList channels() const { return m_channels; }
    int promptLimit() const { return aisearchscreen::kPromptUnits; }
    const AiSearchGroups &groups() const { return m_groups; }

    // Starts a search of the trimmed prompt; false (nothing started) for a blank prompt or while
    // a search runs. The page takes the focus from the field when it starts.
    Q_INVOKABLE bool submit(const QString &prompt);
    // Only while loading: back to the examples; the running search's answer is dropped.
    Q_INVOKABLE void cancel();
    // The prompt kept to its limit (an emoji at the limit goes whole).
    Q_INVOKABLE static QString limitPrompt(const QString &text);

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void update();

    fw::ProviderContainer *m_cells{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
    std::optional<std::optional<AiSearchBlock>> m_availability;
    AiSearchStatus m_status{AiSearchStatus::nothing};
    bool m_idle{true};
    QString m_phaseKey;
    std::optional<QList<AiSearchHit>> m_shownHits;
    AiSearchGroups m_groups;
    QVariantList m_channels;
    LibraryTileModel *m_movies;
    LibraryTileModel *m_series;
};

} // namespace tavoro
