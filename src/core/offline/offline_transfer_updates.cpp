#include "offline_transfer_updates.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace tavoro {

bool isLiveTaskStatus(OfflineTaskStatus status)
{
    switch (status) {
    case OfflineTaskStatus::enqueued:
    case OfflineTaskStatus::running:
    case OfflineTaskStatus::waitingToRetry:
    case OfflineTaskStatus::paused:
        return true;
    case OfflineTaskStatus::complete:
    case OfflineTaskStatus::notFound:
    case OfflineTaskStatus::failed:
    case OfflineTaskStatus::canceled:
        return false;
    }
    return false;
}

QString offlineTaskMetadata(const QString &profileId)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("profileId"), profileId}}).toJson(QJsonDocument::Compact));
}

std::optional<QString> profileIdFromTaskMetadata(const QString &metadata)
{
    if (metadata.trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(metadata.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue id = doc.object().value(QStringLiteral("profileId"));
    if (!id.isString() || id.toString().isEmpty())
        return std::nullopt;
    return id.toString();
}

OfflineTransferUpdates &OfflineTransferUpdates::instance()
{
    static OfflineTransferUpdates updates;
    return updates;
}

int OfflineTransferUpdates::listen(Listener listener)
{
    const int id = m_next++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void OfflineTransferUpdates::unlisten(int id) { m_listeners.erase(id); }

void OfflineTransferUpdates::publish(const OfflineTaskUpdate &update)
{
    // a listener may stop listening (or add one) while it runs
    std::vector<int> ids;
    ids.reserve(m_listeners.size());
    for (const auto &[id, _] : m_listeners)
        ids.push_back(id);
    for (const int id : ids) {
        const auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue;
        const Listener listener = it->second;
        listener(update);
    }
}

} // namespace tavoro
