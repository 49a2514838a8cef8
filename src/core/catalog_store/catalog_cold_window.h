#pragma once

// The cold window: while a profile's first catalogue is downloaded and built, how far each kind
// ("live", "movies", "series") has come, so readers can show nothing, serve the raw list, or hold
// back work that needs the grouped catalogue. The playlist refresh is the only writer.

#include "framework/cells.h"

#include <QDebug>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

// In order of progress; a kind never moves back while the window is open.
enum class ColdCatalogStage { downloading, rawReady, canonicalReady };

QString coldCatalogStageName(ColdCatalogStage stage);

struct CatalogColdWindowState {
    // The window's active flag.
    bool open{false};
    QMap<QString, ColdCatalogStage> stages;

    std::optional<ColdCatalogStage> stageFor(const QString &kind) const
    {
        if (!open)
            return std::nullopt;
        const auto it = stages.constFind(kind);
        return it == stages.cend() ? std::nullopt : std::optional<ColdCatalogStage>(*it);
    }

    bool operator==(const CatalogColdWindowState &) const = default;
};

namespace coldwindow {
inline const QStringList kKinds{QStringLiteral("live"), QStringLiteral("movies"), QStringLiteral("series")};
}

class CatalogColdWindowNotifier : public fw::Notifier<CatalogColdWindowState> {
public:
    CatalogColdWindowState build() override { return {}; }

    // Also when already open: every kind starts over.
    void open()
    {
        _log(QStringLiteral("open ") + coldwindow::kKinds.join(u','));
        CatalogColdWindowState next{.open = true};
        for (const QString &kind : coldwindow::kKinds)
            next.stages.insert(kind, ColdCatalogStage::downloading);
        setState(std::move(next));
    }

    // Ignored while closed and for a stage the kind already has or has passed.
    void mark(const QString &kind, ColdCatalogStage stage)
    {
        const CatalogColdWindowState &current = state();
        if (!current.open)
            return;
        const auto it = current.stages.constFind(kind);
        if (it != current.stages.cend() && *it >= stage)
            return;
        _log(QStringLiteral("mark ") + kind + u'=' + coldCatalogStageName(stage));
        CatalogColdWindowState next = current;
        next.stages.insert(kind, stage);
        setState(std::move(next));
    }

    void close()
    {
        if (!state().open)
            return;
        _log(QStringLiteral("close"));
        setState({});
    }

    static void _log(const QString &message) { qDebug().noquote() << QStringLiteral("[COLD] ") + message; }
};

// Compiled once, in catalog_cold_window.cpp, instead of in every file that marks a stage.
extern template class fw::detail::ValueNode<CatalogColdWindowState>;
extern template class fw::detail::NotifierNode<CatalogColdWindowNotifier, void>;
extern template class fw::detail::SingleProvider<fw::detail::NotifierNode<CatalogColdWindowNotifier, void>>;
// Lives as long as the container.
inline const auto catalogColdWindowProvider = fw::NotifierProvider<CatalogColdWindowNotifier>({.name = "catalogColdWindowProvider"});

inline QString coldCatalogStageName(ColdCatalogStage stage)
{
    switch (stage) {
    case ColdCatalogStage::downloading:
        return QStringLiteral("downloading");
    case ColdCatalogStage::rawReady:
        return QStringLiteral("rawReady");
    case ColdCatalogStage::canonicalReady:
        return QStringLiteral("canonicalReady");
    }
    return {};
}

// Each watch rebuilds the caller only when its boolean changes.
inline bool coldWindowServesRaw(fw::Ref &ref, const QString &kind)
{
    return ref.select(catalogColdWindowProvider,
                      [kind](const CatalogColdWindowState &s) { return s.stageFor(kind) == ColdCatalogStage::rawReady; });
}

inline bool coldWindowHidesEverything(fw::Ref &ref, const QString &kind)
{
    return ref.select(catalogColdWindowProvider,
                      [kind](const CatalogColdWindowState &s) { return s.stageFor(kind) == ColdCatalogStage::downloading; });
}

inline bool coldWindowCanonicalPending(fw::Ref &ref, const QString &kind)
{
    return ref.select(catalogColdWindowProvider, [kind](const CatalogColdWindowState &s) {
        const auto stage = s.stageFor(kind);
        return stage == ColdCatalogStage::downloading || stage == ColdCatalogStage::rawReady;
    });
}

// True once the window is closed and the catalogue job gate is quiet; false when the calling
// cell is disposed or rebuilt meanwhile. Polls the window every 2 s without subscribing.
QCoro::Task<bool> awaitCatalogSettled(fw::Ref &ref);

}  // namespace tavoro
