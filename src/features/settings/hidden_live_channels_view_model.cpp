/*
 * Turns the flat list of hidden live channels into headed groups for QML and passes a request to
 * show one again back to the arrangement cell. Nothing is cached: groups() reads both cells
 * afresh, and the listeners set up in takeContainer only emit changed() so that bindings read it
 * again. The container has to arrive before groups() or unhide() is called, since both work
 * through m_cells.
 */
#include "hidden_live_channels_view_model.h"

#include "core/catalog_state/category_item_counts.h"

#include <QHash>

namespace tavoro {

QList<HiddenChannelGroup> groupHiddenLiveChannels(const QList<HiddenLiveChannel> &hidden, const QList<Category> &categories)
{
    QHash<QString, QString> names;
    for (const Category &c : categories)
        names.insert(c.categoryId, c.categoryName.trimmed());
    QList<HiddenChannelGroup> groups;
    // Category id to position in groups. Channels of categories 7, 3, 7 give two groups, 7 with
    // two channels and 3 with one, and the index {7: 0, 3: 1}.
    QHash<QString, qsizetype> index;
    for (const HiddenLiveChannel &channel : hidden) {
        auto it = index.constFind(channel.category);
        if (it == index.constEnd()) {
            QString heading = names.value(channel.category);
            // An id missing from the categories and a name of blanks only both end up empty here,
            // so both fall back.
            if (heading.isEmpty())
                heading = channel.categoryName.trimmed();
            if (heading.isEmpty())
                heading = channel.category;
            // The size is taken before the append, so it is the position the new group is about to
            // get.
            it = index.insert(channel.category, groups.size());
            groups.append({channel.category, heading, {}});
        }
        groups[*it].channels.append(channel);
    }
    return groups;
}

HiddenLiveChannelsViewModel::HiddenLiveChannelsViewModel(QObject *parent) : QObject(parent) {}

HiddenLiveChannelsViewModel::HiddenLiveChannelsViewModel(fw::ProviderContainer &cells, QObject *parent) : QObject(parent)
{
    takeContainer(cells);
}

void HiddenLiveChannelsViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    const auto bump = [this](const auto &) { Q_EMIT changed(); };
    m_subscriptions.push_back(m_cells->listen(liveChannelArrangementProvider, bump));
    m_subscriptions.push_back(m_cells->listen(liveCategoriesProvider, bump));
}

HiddenLiveChannelsViewModel::~HiddenLiveChannelsViewModel() = default;

QVariantList HiddenLiveChannelsViewModel::groups() const
{
    // while the categories load the stored names head the groups
    const QList<Category> categories = m_cells->read(liveCategoriesProvider).valueOr({});
    QVariantList out;
    for (const HiddenChannelGroup &g : groupHiddenLiveChannels(m_cells->read(liveChannelArrangementProvider).hidden, categories)) {
        // The key joins category and id, so one stream id hidden in two categories gives two
        // different keys.
        QVariantList channels;
        for (const HiddenLiveChannel &c : g.channels)
            channels.append(QVariantMap{{QStringLiteral("category"), c.category},
                                        {QStringLiteral("id"), c.id},
                                        {QStringLiteral("name"), c.name},
                                        {QStringLiteral("key"), c.category + QLatin1Char('/') + QString::number(c.id)}});
        out.append(QVariantMap{{QStringLiteral("heading"), g.heading}, {QStringLiteral("channels"), channels}});
    }
    return out;
}

void HiddenLiveChannelsViewModel::unhide(const QString &categoryId, qint64 streamId)
{
    m_cells->read(liveChannelArrangementProvider.notifier()).unhide(categoryId, streamId);
}

} // namespace tavoro
