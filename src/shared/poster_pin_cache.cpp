#include "poster_pin_cache.h"

#include "core/models/display_labels.h"

namespace tavoro {

QString posterPinKey(const QString &kind, qint64 id)
{
    return kind + QLatin1Char(':') + QString::number(id);
}

bool posterUrlUpgrades(const QString &oldUrl, const QString &newUrl)
{
    return isTmdbArtworkUrl(newUrl) && !isTmdbArtworkUrl(oldUrl);
}

void PosterPinCache::pin(const QString &key, const QString &url)
{
    if (key.isEmpty() || url.isEmpty())
        return;
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd()) {
        if (!posterUrlUpgrades((*found)->url, url))
            return;
        (*found)->url = url; // keeps its place in the order
        return;
    }
    m_order.push_back({key, url});
    m_index.insert(key, std::prev(m_order.end()));
    if (int(m_order.size()) > kMaxEntries) {
        m_index.remove(m_order.front().key);
        m_order.pop_front();
    }
}

void PosterPinCache::unpin(const QString &key, const QString &url)
{
    const auto found = m_index.find(key);
    if (found == m_index.end() || (*found)->url != url)
        return;
    m_order.erase(*found);
    m_index.erase(found);
}

std::optional<QString> PosterPinCache::pinned(const QString &key) const
{
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return std::nullopt;
    return (*found)->url;
}

QString PosterPinCache::lookup(const QString &key, const QString &url) const
{
    if (key.isEmpty())
        return url;
    const std::optional<QString> pin = pinned(key);
    if (!pin)
        return url;
    if (!url.isEmpty() && posterUrlUpgrades(*pin, url))
        return url;
    return *pin;
}

void PosterPinCache::clear()
{
    m_order.clear();
    m_index.clear();
}

namespace {
struct PosterPinScope {
    QString baseUrl;
    QString userName;
    PosterPinCache cache;
};
PosterPinScope &posterPinScope()
{
    static PosterPinScope scope;
    return scope;
}
} // namespace

PosterPinCache &PosterPinCache::forAccount(const QString &baseUrl, const QString &userName)
{
    PosterPinScope &scope = posterPinScope();
    if (scope.baseUrl != baseUrl || scope.userName != userName) {
        scope.baseUrl = baseUrl;
        scope.userName = userName;
        scope.cache.clear();
    }
    return scope.cache;
}

PosterPinCache &PosterPinCache::current()
{
    return posterPinScope().cache;
}

QString PosterPins::urlFor(const QString &key, const QString &url)
{
    return PosterPinCache::current().lookup(key, url);
}

void PosterPins::pin(const QString &key, const QString &url)
{
    PosterPinCache::current().pin(key, url);
}

void PosterPins::unpin(const QString &key, const QString &url)
{
    PosterPinCache::current().unpin(key, url);
}

} // namespace tavoro
