/*
 * Turns a person's id and name into two lists of tile maps by listening to a provider keyed on
 * both. A new id or name rebinds the subscription, and each update rebuilds the matches, the tiles
 * and the state in one pass before matchesChanged goes out. The request methods index those same
 * matches, so a tile's place in its lane is the index to pass back. The container must be handed
 * over before a positive id is set, because binding goes through it.
 */
#include "person_catalog_view_model.h"

#include "core/library/detail_record.h"
#include "core/library/library_artwork.h"
#include "core/library/movie_detail_request.h"
#include "core/library/series_detail_request.h"

#include <QTimer>

namespace tavoro {

PersonCatalogViewModel::PersonCatalogViewModel(QObject *parent) : QObject(parent) {}

PersonCatalogViewModel::PersonCatalogViewModel(fw::ProviderContainer &cells, QObject *parent) : PersonCatalogViewModel(parent)
{
    takeContainer(cells);
}

void PersonCatalogViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
}

void PersonCatalogViewModel::setPersonId(qint64 id)
{
    if (id == m_key.personId)
        return;
    m_key.personId = id;
    Q_EMIT personChanged();
    bind();
}

void PersonCatalogViewModel::setPersonName(const QString &name)
{
    if (name == m_key.personName)
        return;
    m_key.personName = name;
    Q_EMIT personChanged();
    bind();
}

void PersonCatalogViewModel::bind()
{
    // Dropped before the id check, so an id of 0 or below also ends listening to the former key.
    m_subscription.reset();
    if (m_key.personId <= 0)
        return;
    m_subscription.emplace(m_cells->listen(personCatalogMatchesProvider(m_key), [this](const auto &) { update(); }));
    // Fills the lanes from the provider's present value at once, without waiting for a
    // notification.
    update();
}

void PersonCatalogViewModel::update()
{
    const auto &value = m_cells->read(personCatalogMatchesProvider(m_key));
    QString state = QStringLiteral("loading");
    // An error counts only while there is no value: an error beside a value still gives "ready",
    // and neither gives "loading".
    if (value.hasError() && !value.hasValue())
        state = QStringLiteral("error");
    else if (value.hasValue())
        state = QStringLiteral("ready");
    // Without a value both lanes become empty, which also puts each request index out of range.
    m_matches = value.hasValue() ? *value.valueOrNull() : PersonCatalogMatches{};
    m_movieItems.clear();
    for (const Movie &m : m_matches.movies) {
        const QString poster = initialLibraryPoster(std::nullopt, std::nullopt, m.streamIcon).value_or(QString());
        m_movieItems << QVariantMap{{QStringLiteral("title"), m.name},
                                    {QStringLiteral("poster"), poster},
                                    {QStringLiteral("year"), m.year.value_or(QString())},
                                    {QStringLiteral("menuTarget"), movieCardMenuTarget(m, m.name, poster)}};
    }
    m_seriesItems.clear();
    for (const Series &s : m_matches.series) {
        const QString cover = initialLibraryPoster(std::nullopt, std::nullopt, s.cover).value_or(QString());
        m_seriesItems << QVariantMap{{QStringLiteral("title"), s.name},
                                     {QStringLiteral("poster"), cover},
                                     {QStringLiteral("year"), s.year.value_or(QString())},
                                     {QStringLiteral("menuTarget"), seriesCardMenuTarget(s, s.name, cover)}};
    }
    m_state = state;
    Q_EMIT matchesChanged();
}

QVariant PersonCatalogViewModel::movieRequest(int index) const
{
    // Checked against the matches, not the tiles; an index outside them gives an invalid QVariant.
    if (index < 0 || index >= m_matches.movies.size())
        return {};
    return QVariant::fromValue(MovieDetailRequest{m_matches.movies.at(index), std::nullopt});
}

QVariant PersonCatalogViewModel::seriesRequest(int index) const
{
    if (index < 0 || index >= m_matches.series.size())
        return {};
    return QVariant::fromValue(SeriesDetailRequest{m_matches.series.at(index), std::nullopt});
}

} // namespace tavoro
