#include "continue_watching_cards.h"

#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/home/continue_watching_cells.h"
#include "core/library/movie_detail_request.h"
#include "core/library/series_detail_request.h"
#include "core/models/loose_values.h"
#include "framework/caught.h"
#include "l10n/language_controller.h"
#include "shared/router/continue_watching_location.h"
#include "shared/toast_service.h"

#include <QPointer>

namespace tavoro {

namespace {

QString keyOf(const QVariantMap &entry)
{
    return entry.value(QStringLiteral("type")).toString() + u':' + entry.value(QStringLiteral("id")).toString() + u':'
           + entry.value(QStringLiteral("seriesId")).toString() + u':' + entry.value(QStringLiteral("name")).toString();
}

qint64 idOf(const QVariantMap &entry, const char *field)
{
    return readIntValue(entry.value(QLatin1String(field)));
}

QString entryText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString message(const QString &key, const QVariantList &args = {})
{
    return LanguageController::instance() ? LanguageController::instance()->message(key, args) : key;
}

ContinueWatchingMovieTitleKey movieKey(const QVariantMap &entry)
{
    return {idOf(entry, "id"), entry.value(QStringLiteral("name")).toString()};
}

ContinueWatchingEpisodeCodeKey episodeKey(const QVariantMap &entry)
{
    return {idOf(entry, "id"), true, entry.value(QStringLiteral("name")).toString(), idOf(entry, "seriesId")};
}

template<typename T>
std::optional<QString> answered(const fw::AsyncValue<std::optional<T>> &value)
{
    const std::optional<T> *known = value.hasError() ? nullptr : value.valueOrNull();
    if (!known || !*known || (*known)->trimmed().isEmpty())
        return std::nullopt;
    return (*known)->trimmed();
}

const auto libraryMoviesContinueWatchingProvider = fw::Provider<WatchHistoryEntries>(
    [](fw::Ref &ref) { return watchContinueWatchingRail(ref, ContinueWatchingScope::movies); },
    {.name = "libraryMoviesContinueWatchingProvider", .autoDispose = true});
const auto librarySeriesContinueWatchingProvider = fw::Provider<WatchHistoryEntries>(
    [](fw::Ref &ref) { return watchContinueWatchingRail(ref, ContinueWatchingScope::series); },
    {.name = "librarySeriesContinueWatchingProvider", .autoDispose = true});

const fw::Provider<WatchHistoryEntries> &railProviderFor(ContinueWatchingScope scope)
{
    return scope == ContinueWatchingScope::series ? librarySeriesContinueWatchingProvider : libraryMoviesContinueWatchingProvider;
}

} // namespace

QString continueWatchingShowName(const QString &name)
{
    // "Show - S01E02 - Episode": the show's part
    const QString show = name.section(QStringLiteral(" - "), 0, 0).trimmed();
    return show.isEmpty() ? name : show;
}

QString continueWatchingCardTitle(const QString &title, const std::optional<QString> &episodeCode)
{
    if (!episodeCode || episodeCode->isEmpty())
        return title;
    return title + u' ' + *episodeCode;
}

QString continueWatchingSubtitle(const QVariantMap &entry)
{
    if (const auto minutes = continueWatchingMinutesLeft(entry))
        return *minutes < 60 ? message(QStringLiteral("continueWatchingLeftMinutes"), {*minutes})
                             : message(QStringLiteral("continueWatchingLeftHours"), {*minutes / 60, *minutes % 60});
    return QString::number(int(readDoubleValue(entry.value(QStringLiteral("progress"))) * 100)) + QLatin1Char('%');
}

QVariantMap continueWatchingEntryWithCatalogTitle(QVariantMap entry, const QHash<qint64, Movie> &movies)
{
    if (entry.value(QStringLiteral("type")).toString() != u"movie")
        return entry;
    const qint64 id = readIntValue(entry.value(QStringLiteral("id")));
    const auto it = movies.constFind(id);
    if (it == movies.cend())
        return entry;
    const QString name = entryText(entry.value(QStringLiteral("name"))).trimmed();
    if (name.isEmpty() || name == QStringLiteral("Movie ") + QString::number(id))
        entry.insert(QStringLiteral("name"), it->name);
    if (entryText(entry.value(QStringLiteral("poster"))).trimmed().isEmpty() && it->streamIcon)
        entry.insert(QStringLiteral("poster"), *it->streamIcon);
    if (entryText(entry.value(QStringLiteral("ext"))).trimmed().isEmpty() && it->containerExtension)
        entry.insert(QStringLiteral("ext"), *it->containerExtension);
    return entry;
}

void ContinueWatchingTitles::watch(const QList<QVariantMap> &entries, const std::function<void()> &changed)
{
    std::map<QString, std::vector<fw::Subscription>> next;
    for (const QVariantMap &entry : entries) {
        const QString type = entry.value(QStringLiteral("type")).toString();
        if (type == u"live")
            continue;
        const QString key = keyOf(entry);
        if (next.count(key))
            continue;
        if (auto it = m_listening.find(key); it != m_listening.end()) {
            next.emplace(key, std::move(it->second));
            continue;
        }
        std::vector<fw::Subscription> subscriptions;
        const auto again = [changed](const auto &) { changed(); };
        if (type == u"series") {
            if (const qint64 seriesId = idOf(entry, "seriesId"); seriesId >= 1)
                subscriptions.push_back(m_cells.listen(continueWatchingSeriesTitleProvider(seriesId), again));
            subscriptions.push_back(m_cells.listen(continueWatchingEpisodeCodeProvider(episodeKey(entry)), again));
        } else {
            subscriptions.push_back(m_cells.listen(continueWatchingMovieTitleProvider(movieKey(entry)), again));
        }
        next.emplace(key, std::move(subscriptions));
    }
    m_listening = std::move(next);
}

QString ContinueWatchingTitles::titleOf(const QString &shown, const QVariantMap &entry) const
{
    const QString type = entry.value(QStringLiteral("type")).toString();
    if (type == u"live" || !m_listening.count(keyOf(entry)))
        return shown;
    if (type == u"series") {
        std::optional<QString> show;
        if (const qint64 seriesId = idOf(entry, "seriesId"); seriesId >= 1)
            show = answered(m_cells.read(continueWatchingSeriesTitleProvider(seriesId)));
        const std::optional<QString> code = answered(m_cells.read(continueWatchingEpisodeCodeProvider(episodeKey(entry))));
        if (show || code)
            return continueWatchingCardTitle(show.value_or(continueWatchingShowName(entry.value(QStringLiteral("name")).toString())), code);
        return shown;
    }
    if (const auto official = answered(m_cells.read(continueWatchingMovieTitleProvider(movieKey(entry)))))
        return *official;
    return shown;
}

ContinueWatchingRailModel::ContinueWatchingRailModel(fw::ProviderContainer &cells, ContinueWatchingScope scope, QObject *parent)
    : QAbstractListModel(parent), m_cells(cells), m_scope(scope == ContinueWatchingScope::series ? scope : ContinueWatchingScope::movies)
{
    const auto again = [this](const auto &) { rebuild(); };
    m_subscriptions.push_back(m_cells.listen(railProviderFor(m_scope), again));
    m_subscriptions.push_back(m_cells.listen(watchHistoryProvider, again));
    if (m_scope == ContinueWatchingScope::movies)
        m_subscriptions.push_back(m_cells.listen(_historyMoviesInCatalogProvider, again));
    // the time left is worded in the interface's language
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &ContinueWatchingRailModel::rebuild);
    rebuild();
}

ContinueWatchingRailModel::~ContinueWatchingRailModel()
{
    *m_alive = false;
}

ContinueWatchingRailModel::Card ContinueWatchingRailModel::cardOf(const QVariantMap &entry) const
{
    Card card;
    card.type = entry.value(QStringLiteral("type")).toString();
    if (card.type.isEmpty())
        card.type = continuewatching::movie;
    card.id = idOf(entry, "id");
    card.seriesId = idOf(entry, "seriesId");
    card.key = card.type + u':' + QString::number(card.id);
    QString title = entryText(entry.value(QStringLiteral("name")));
    if (card.type == continuewatching::series)
        if (const auto code = continueWatchingEpisodeCodeFromName(title))
            title = continueWatchingCardTitle(continueWatchingShowName(title), code);
    card.title = m_titles.titleOf(title, entry);
    card.posterUrl = entryText(entry.value(QStringLiteral("poster")));
    card.subtitle = continueWatchingSubtitle(entry);
    card.progress = readDoubleValue(entry.value(QStringLiteral("progress")));
    card.ext = entryText(entry.value(QStringLiteral("ext"))).trimmed();
    if (card.ext.isEmpty() || card.ext.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        card.ext = QStringLiteral("mp4");
    card.lastPositionMs = idOf(entry, "lastPositionMs");
    return card;
}

void ContinueWatchingRailModel::rebuild()
{
    const bool wasShown = shown();
    WatchHistoryEntries entries = m_cells.read(railProviderFor(m_scope));
    if (m_scope == ContinueWatchingScope::movies) {
        const auto &inCatalog = m_cells.read(_historyMoviesInCatalogProvider);
        if (inCatalog.hasValue() && !inCatalog.hasError() && *inCatalog.valueOrNull())
            for (QVariantMap &entry : entries)
                entry = continueWatchingEntryWithCatalogTitle(entry, **inCatalog.valueOrNull());
    }
    const auto &history = m_cells.read(watchHistoryProvider);
    m_loading = entries.isEmpty() && !history.hasValue() && history.isLoading();
    // an answer only asks for another pass: cards are made here, never inside a listener's call
    QPointer<ContinueWatchingRailModel> self(this);
    m_titles.watch(entries, [self] {
        if (self)
            QMetaObject::invokeMethod(self, [self] { if (self) self->rebuild(); }, Qt::QueuedConnection);
    });
    QList<Card> cards;
    cards.reserve(entries.size());
    for (const QVariantMap &entry : entries)
        cards.append(cardOf(entry));

    const bool sameRows = cards.size() == m_cards.size()
                          && std::equal(cards.cbegin(), cards.cend(), m_cards.cbegin(),
                                        [](const Card &a, const Card &b) { return a.key == b.key; });
    m_entries = std::move(entries);
    if (sameRows) {
        for (int row = 0; row < cards.size(); ++row)
            if (!(cards[row] == m_cards[row])) {
                m_cards[row] = cards[row];
                Q_EMIT dataChanged(index(row), index(row));
            }
        Q_EMIT countChanged();
    } else {
        beginResetModel();
        m_cards = std::move(cards);
        endResetModel();
        Q_EMIT countChanged();
    }
    if (wasShown != shown())
        Q_EMIT shownChanged();
}

int ContinueWatchingRailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant ContinueWatchingRailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const Card &card = m_cards.at(index.row());
    switch (role) {
    case cardKeyRole: return card.key;
    case typeRole: return card.type;
    case cardIdRole: return card.id;
    case seriesIdRole: return card.seriesId;
    case titleRole: return card.title;
    case posterUrlRole: return card.posterUrl;
    case subtitleRole: return card.subtitle;
    case progressRole: return card.progress;
    case extRole: return card.ext;
    case lastPositionMsRole: return card.lastPositionMs;
    default: return {};
    }
}

QHash<int, QByteArray> ContinueWatchingRailModel::roleNames() const
{
    return {{cardKeyRole, "cardKey"}, {typeRole, "type"},         {cardIdRole, "cardId"},     {seriesIdRole, "seriesId"},
            {titleRole, "title"},     {posterUrlRole, "posterUrl"}, {subtitleRole, "subtitle"}, {progressRole, "progress"},
            {extRole, "ext"},         {lastPositionMsRole, "lastPositionMs"}};
}

QString ContinueWatchingRailModel::locationOf(int row) const
{
    if (row < 0 || row >= m_entries.size())
        return {};
    return continueWatchingPlayerLocation(m_entries.at(row)).value_or(QString());
}

void ContinueWatchingRailModel::remove(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    const QVariantMap entry = m_entries.at(row);
    const QString type = entry.value(QStringLiteral("type")).toString();
    const qint64 id = idOf(entry, "id");
    const auto current = [this](const auto &cell) {
        const auto &v = m_cells.read(cell);
        using V = std::decay_t<decltype(*v.valueOrNull())>;
        return v.hasValue() && !v.hasError() ? *v.valueOrNull() : V{};
    };
    const WatchHistoryEntries history = current(watchHistoryProvider);
    const bool series = type == continuewatching::series;
    const QSet<qint64> ids = series ? continueWatchingCardIds(entry, history, current(continueWatchingSeriesIdentitiesProvider),
                                                              current(seriesSourceVariantIndexProvider),
                                                              current(continueWatchingVisibleSeriesIdsProvider))
                                    : continueWatchingCardIds(entry, history, current(continueWatchingMovieIdentitiesProvider),
                                                              current(movieSourceVariantIndexProvider),
                                                              current(continueWatchingVisibleMovieIdsProvider));
    [](std::shared_ptr<bool> alive, fw::ProviderContainer *cells, bool series, qint64 seriesId, qint64 id, QString type,
       QSet<qint64> ids) -> QCoro::Task<> {
        try {
            WatchHistoryNotifier &history = cells->read(watchHistoryProvider.notifier());
            if (series && seriesId >= 1)
                co_await history.removeSeriesGroup(ids);
            else if (series)
                co_await history.removeEntry(id, std::nullopt, type);
            else
                co_await history.removeMovieGroup(ids);
            if (*alive)
                ToastService::instance()->show({.messageKey = QStringLiteral("removedFromContinueWatching")});
        } catch (...) {
            fw::logCaught("tavoro.library", "removing a continue-watching card");
        }
    }(m_alive, &m_cells, series, idOf(entry, "seriesId"), id, type, ids);
}

void ContinueWatchingRailModel::requestDetail(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    const QVariantMap entry = m_entries.at(row);
    const bool series = entry.value(QStringLiteral("type")).toString() == continuewatching::series;
    QPointer<ContinueWatchingRailModel> self(this);
    [](QPointer<ContinueWatchingRailModel> self, fw::ProviderContainer *cells, bool series, qint64 id) -> QCoro::Task<> {
        QVariant request;
        try {
            if (series) {
                if (const std::optional<Series> found = co_await cells->readAsync(continueWatchingSeriesCardProvider(id)))
                    request = QVariant::fromValue(SeriesDetailRequest{*found, std::nullopt});
            } else if (const std::optional<Movie> found = co_await cells->readAsync(continueWatchingMovieCardProvider(id))) {
                request = QVariant::fromValue(MovieDetailRequest{*found, std::nullopt});
            }
        } catch (...) {
            fw::logCaught("tavoro.library", "finding a continue-watching card's title");
        }
        // the rail went meanwhile: nothing opens, nothing is said
        if (!self)
            co_return;
        if (request.isValid())
            Q_EMIT self->detailReady(QVariantMap{{QStringLiteral("request"), request}});
        else
            ToastService::instance()->show({.messageKey = QStringLiteral("continueWatchingTitleUnavailable")});
    }(self, &m_cells, series, series ? idOf(entry, "seriesId") : idOf(entry, "id"));
}

void ContinueWatchingRailModel::repairPoster(int row, const QString &failedPoster)
{
    if (row < 0 || row >= m_entries.size())
        return;
    const QVariantMap entry = m_entries.at(row);
    const qint64 seriesId = idOf(entry, "seriesId");
    [](fw::ProviderContainer *cells, qint64 id, QString name, std::optional<qint64> seriesId, QString type,
       QString failed) -> QCoro::Task<> {
        try {
            co_await cells->read(watchHistoryProvider.notifier()).repairPoster(id, name, seriesId, type, failed);
        } catch (...) {
            fw::logCaught("tavoro.library", "repairing a continue-watching poster");
        }
    }(&m_cells, idOf(entry, "id"), entryText(entry.value(QStringLiteral("name"))),
      seriesId >= 1 ? std::optional<qint64>(seriesId) : std::nullopt,
      entry.value(QStringLiteral("type")).toString().isEmpty() ? continuewatching::movie : entry.value(QStringLiteral("type")).toString(),
      failedPoster);
}

} // namespace tavoro
