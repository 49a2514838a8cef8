#include "sports_interests.h"

#include "core/models/json_write.h"
#include "core/models/whole_number.h"
#include "framework/utf8_data.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace tavoro {

namespace {

QHash<QString, qint64> sportsInterestTimes(const QJsonValue &value)
{
    QHash<QString, qint64> out;
    if (!value.isObject())
        return out;
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (const auto at = jsonTruncatedWholeNumber(it.value()))
            out.insert(it.key(), *at);
    }
    return out;
}

void sportsInterestsAppendObject(QByteArray &out, const QList<std::pair<QString, qint64>> &entries)
{
    out.append('{');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendJsonString(out, entries[i].first);
        out.append(':');
        out.append(QByteArray::number(entries[i].second));
    }
    out.append('}');
}

} // namespace

SportsInterests SportsInterests::decode(const QString &text)
{
    SportsInterests value;
    if (text.trimmed().isEmpty())
        return value;
    const QJsonDocument doc = fw::parseJsonData(text.toUtf8());
    if (!doc.isObject())
        return value;
    const QHash<QString, qint64> watches = sportsInterestTimes(doc.object().value("w"));
    for (auto it = watches.begin(); it != watches.end(); ++it)
        value.m_watches.append({it.key(), it.value()});
    std::sort(value.m_watches.begin(), value.m_watches.end(),
              [](const auto &a, const auto &b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    value.m_resets = sportsInterestTimes(doc.object().value("r"));
    return value;
}

QString SportsInterests::encode() const
{
    QByteArray out("{\"w\":");
    sportsInterestsAppendObject(out, m_watches);
    out.append(",\"r\":");
    QList<std::pair<QString, qint64>> resets;
    for (auto it = m_resets.begin(); it != m_resets.end(); ++it)
        resets.append({it.key(), it.value()});
    std::sort(resets.begin(), resets.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    sportsInterestsAppendObject(out, resets);
    out.append('}');
    return QString::fromUtf8(out);
}

SportsInterests SportsInterests::mergedWith(const SportsInterests &other) const
{
    QHash<QString, qint64> watches;
    for (const auto *side : {this, &other}) {
        for (const auto &[key, at] : side->m_watches)
            watches[key] = std::max(watches.value(key, at), at);
    }
    SportsInterests merged;
    for (auto it = watches.begin(); it != watches.end(); ++it)
        merged.m_watches.append({it.key(), it.value()});
    std::sort(merged.m_watches.begin(), merged.m_watches.end(),
              [](const auto &a, const auto &b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    if (!merged.m_watches.isEmpty()) {
        const qint64 oldestKept = merged.m_watches.first().second - kWatchWindowMs;
        merged.m_watches.removeIf([oldestKept](const auto &w) { return w.second < oldestKept; });
        if (merged.m_watches.size() > kMaxWatches)
            merged.m_watches.resize(kMaxWatches);
    }
    merged.m_resets = m_resets;
    for (auto it = other.m_resets.begin(); it != other.m_resets.end(); ++it)
        merged.m_resets[it.key()] = std::max(merged.m_resets.value(it.key(), it.value()), it.value());
    return merged;
}

} // namespace tavoro
