// The variant index of a catalogue kind as kept in memory: for an item id, every member of its
// group of sources of one title. A whole catalogue's groups are held in a few flat arrays (names
// as UTF-8 in one buffer, extensions by number), not as JSON objects: a 100k-film index is
// read once and kept for the session.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

// One member of a group: {"id", "n"(ame)} plus, for films, "x" (container extension).
struct CatalogVariant {
    // none when the member has no "id" (it still counts in its group, and is passed over)
    std::optional<qint64> id;
    QString name;
    std::optional<QString> ext;
    // a member with an id that is no whole number in range, or a name or extension that is
    // not text: the group gives no source options
    bool malformed{false};

    friend bool operator==(const CatalogVariant &, const CatalogVariant &) = default;
};

// A member read from its JSON object.
CatalogVariant catalogVariantOf(const QJsonObject &member);
QList<CatalogVariant> catalogVariantsOf(const QList<QJsonObject> &members);

class CatalogVariantIndex {
public:
    // Adds a group of two or more members; each member with an id names it (the first group of
    // an id wins). Call finish() once every group is in.
    void addGroup(const QList<CatalogVariant> &members);
    void finish();
    // Names id by this group (of any size), in place of a group it named: for a few groups at a
    // time, each sorts the whole index.
    void insert(qint64 id, const QList<CatalogVariant> &group);

    bool isEmpty() const { return !m_data || m_data->lookup.empty(); }
    // How many ids name a group.
    qsizetype size() const { return m_data ? qsizetype(m_data->lookup.size()) : 0; }
    bool contains(qint64 id) const { return groupOf(id) >= 0; }
    // The members of the id's group in their order; empty when the id names none.
    QList<CatalogVariant> group(qint64 id) const;
    // The ids of the members of the id's group, those without one left out.
    QList<qint64> memberIds(qint64 id) const;
    qsizetype groupSize(qint64 id) const;

    friend bool operator==(const CatalogVariantIndex &a, const CatalogVariantIndex &b)
    {
        return a.m_data == b.m_data || (a.isEmpty() && b.isEmpty())
               || (a.m_data && b.m_data && *a.m_data == *b.m_data);
    }

private:
    struct Member {
        qint64 id{0};
        quint32 nameAt{0};
        quint32 nameBytes{0};
        // 0: none, else 1 + the place in exts
        quint16 ext{0};
        quint8 flags{0};
        friend bool operator==(const Member &, const Member &) = default;
    };
    struct Lookup {
        qint64 id;
        quint32 group;
        friend bool operator==(const Lookup &, const Lookup &) = default;
    };
    struct Data {
        std::vector<Member> members;
        // where each group starts in members, and the end of the last
        std::vector<quint32> groupStarts{0};
        std::vector<Lookup> lookup;
        QByteArray names;
        QStringList exts;
        // while groups are added: an extension's number (1 + its place in exts)
        QHash<QString, quint16> extPlaces;
        bool operator==(const Data &o) const
        {
            return members == o.members && groupStarts == o.groupStarts && lookup == o.lookup && names == o.names
                   && exts == o.exts;
        }
    };
    qsizetype groupOf(qint64 id) const;
    quint32 appendGroup(const QList<CatalogVariant> &members, bool keyed);
    Data &data();

    // shared: copies of the index (cell values, captures) hold no second copy
    std::shared_ptr<Data> m_data;
};

} // namespace tavoro
