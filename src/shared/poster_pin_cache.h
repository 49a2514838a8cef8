// Which artwork an item shows: the first URL that rendered for an artwork key stays on screen
// for the running provider account unless TMDB artwork arrives; a pinned URL that fails is
// released so the caller's URL is tried again. In memory only, at most 4,000 keys.
#pragma once

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <list>
#include <optional>

namespace tavoro {

// "vod:42": the favourite kind and the id.
QString posterPinKey(const QString &kind, qint64 id);

class PosterPinCache {
public:
    static constexpr int kMaxEntries = 4000;

    // Records url under key unless the key holds a URL that url does not upgrade.
    void pin(const QString &key, const QString &url);
    // Removes the key only while it still holds url.
    void unpin(const QString &key, const QString &url);
    std::optional<QString> pinned(const QString &key) const;
    // The URL to show for an item: see the upgrade rule.
    QString lookup(const QString &key, const QString &url) const;
    void clear();
    int size() const { return int(m_order.size()); }

    // The cache of the current provider account (base URL, user name): switching accounts
    // empties it; other changes keep the pins.
    static PosterPinCache &forAccount(const QString &baseUrl, const QString &userName);
    static PosterPinCache &current();

private:
    struct Entry {
        QString key;
        QString url;
    };
    std::list<Entry> m_order; // insertion order, oldest first
    QHash<QString, std::list<Entry>::iterator> m_index;
};

// TMDB artwork upgrades provider artwork; nothing else upgrades anything.
bool posterUrlUpgrades(const QString &oldUrl, const QString &newUrl);

// The pin cache for QML: the poster view asks and reports through it.
class PosterPins : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PosterPins(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString key(const QString &kind, double id) { return posterPinKey(kind, qint64(id)); }
    Q_INVOKABLE static QString urlFor(const QString &key, const QString &url);
    Q_INVOKABLE static void pin(const QString &key, const QString &url);
    Q_INVOKABLE static void unpin(const QString &key, const QString &url);
};

} // namespace tavoro
