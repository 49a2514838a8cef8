// The hidden channels page: the active profile's hidden live channels grouped by category (the
// group of the most recently hidden channel first), each shown again with one press.
#pragma once

#include "core/arrangement/live_channel_arrangement.h"
#include "core/models/category.h"
#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tavoro {

struct HiddenChannelGroup {
    QString categoryId;
    QString heading;
    QList<HiddenLiveChannel> channels;
};

// Groups in the order of each category's first entry; a heading is the category's current name,
// else the name stored with its first hidden channel, else its id.
QList<HiddenChannelGroup> groupHiddenLiveChannels(const QList<HiddenLiveChannel> &hidden, const QList<Category> &categories);

class HiddenLiveChannelsViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // maps of "heading" and "channels" (maps of "category", "id", "name", "key")
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)

public:
    explicit HiddenLiveChannelsViewModel(QObject *parent = nullptr);
    explicit HiddenLiveChannelsViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~HiddenLiveChannelsViewModel() override;

    QVariantList groups() const;
    Q_INVOKABLE void unhide(const QString &categoryId, qint64 streamId);

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    fw::ProviderContainer *m_cells{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
};

} // namespace tavoro
