/*
 * Packs groups of catalogue variants into flat arrays and finds a group by id. JSON members are
 * first turned into variants, then appended as groups; finish() sorts the lookup table, and the
 * queries search it by halves, so they need finish() to have run after the last addGroup(). Names
 * share one UTF-8 buffer, extensions are stored once and referred to by number, and the data is
 * copied before a write when another holder shares it.
 */
#include "catalog_variant_index.h"

#include "core/models/whole_number.h"

#include <QJsonValue>

#include <algorithm>
#include <limits>

namespace tavoro {

namespace {

enum MemberFlag : quint8 { hasId = 1, malformedMember = 2 };

} // namespace

CatalogVariant catalogVariantOf(const QJsonObject &member)
{
    CatalogVariant out;
    const QJsonValue id = member.value(QLatin1String("id"));
    const QJsonValue name = member.value(QLatin1String("n"));
    const QJsonValue ext = member.value(QLatin1String("x"));
    const auto absent = [](const QJsonValue &v) { return v.isUndefined() || v.isNull(); };
    if (name.isString())
        out.name = name.toString();
    if (ext.isString())
        out.ext = ext.toString();
    // a member without an id is passed over whatever else it holds
    if (absent(id))
        return out;
    out.id = jsonTruncatedWholeNumber(id);
    // Missing or null texts are fine, but a wrong type marks the member: {"id": 5, "n": 3} keeps
    // id 5 and is malformed, while {"n": 3} has already returned above unmarked.
    out.malformed = !out.id || (!name.isString() && !absent(name)) || (!ext.isString() && !absent(ext));
    return out;
}

QList<CatalogVariant> catalogVariantsOf(const QList<QJsonObject> &members)
{
    QList<CatalogVariant> out;
    out.reserve(members.size());
    for (const QJsonObject &member : members)
        out.append(catalogVariantOf(member));
    return out;
}

CatalogVariantIndex::Data &CatalogVariantIndex::data()
{
    // Data shared with another holder is cloned before the write, so that holder keeps seeing what
    // it had.
    if (!m_data)
        m_data = std::make_shared<Data>();
    else if (m_data.use_count() > 1)
        m_data = std::make_shared<Data>(*m_data);
    return *m_data;
}

quint32 CatalogVariantIndex::appendGroup(const QList<CatalogVariant> &members, bool keyed)
{
    Data &d = data();
    // The last entry of groupStarts is where the next group begins. From {0}, a group of three
    // makes it {0, 3} and gets number 0; a following group of two makes it {0, 3, 5} and gets
    // number 1.
    const auto group = quint32(d.groupStarts.size() - 1);
    for (const CatalogVariant &member : members) {
        Member m;
        const QByteArray name = member.name.toUtf8();
        // past 4 GB of names a member keeps none
        if (qsizetype(d.names.size()) + name.size() <= qsizetype(std::numeric_limits<quint32>::max())) {
            m.nameAt = quint32(d.names.size());
            m.nameBytes = quint32(name.size());
            d.names.append(name);
        }
        if (member.ext) {
            auto at = d.extPlaces.constFind(*member.ext);
            // Places count from 1 because 0 means no extension. Once 65534 texts are listed, a new
            // one is not added and its member reads back without an extension; known ones still
            // resolve.
            if (at == d.extPlaces.cend() && d.exts.size() < std::numeric_limits<quint16>::max() - 1) {
                d.exts.append(*member.ext);
                at = d.extPlaces.insert(*member.ext, quint16(d.exts.size()));
            }
            m.ext = at == d.extPlaces.cend() ? 0 : *at;
        }
        if (member.id) {
            m.id = *member.id;
            m.flags |= hasId;
            // A keyed group can be found through each member that has an id; insert() passes false
            // and adds the one id it was given.
            if (keyed)
                d.lookup.push_back({*member.id, group});
        }
        if (member.malformed)
            m.flags |= malformedMember;
        d.members.push_back(m);
    }
    d.groupStarts.push_back(quint32(d.members.size()));
    return group;
}

void CatalogVariantIndex::addGroup(const QList<CatalogVariant> &members)
{
    // A group of fewer than two members is dropped, so its id is later answered like an unknown
    // one.
    if (members.size() >= 2)
        appendGroup(members, true);
}

void CatalogVariantIndex::insert(qint64 id, const QList<CatalogVariant> &group)
{
    const quint32 at = appendGroup(group, false);
    data().lookup.push_back({id, at});
    finish();
}

void CatalogVariantIndex::finish()
{
    if (!m_data)
        return;
    Data &d = data();
    // The sort must be stable: equal ids stay in the order they were added, which lets the loop
    // below keep the last. Entries (7, 0), (9, 0), (7, 1) sort to (7, 0), (7, 1), (9, 0) and leave
    // (7, 1), (9, 0). Group 0 stays whole, so asking for 9 still lists member 7.
    std::stable_sort(d.lookup.begin(), d.lookup.end(), [](const Lookup &a, const Lookup &b) { return a.id < b.id; });
    // the last group to name an id keeps it
    std::vector<Lookup> kept;
    kept.reserve(d.lookup.size());
    for (std::size_t i = 0; i < d.lookup.size(); ++i) {
        if (i + 1 < d.lookup.size() && d.lookup[i + 1].id == d.lookup[i].id)
            continue;
        kept.push_back(d.lookup[i]);
    }
    d.lookup = std::move(kept);
    // Only appending needs this map; members hold numbers into exts, which remains.
    d.extPlaces = {};
    d.members.shrink_to_fit();
    d.groupStarts.shrink_to_fit();
    d.names.squeeze();
}

qsizetype CatalogVariantIndex::groupOf(qint64 id) const
{
    if (!m_data)
        return -1;
    const auto &lookup = m_data->lookup;
    const auto it = std::lower_bound(lookup.begin(), lookup.end(), id, [](const Lookup &l, qint64 v) { return l.id < v; });
    return it != lookup.end() && it->id == id ? qsizetype(it->group) : -1;
}

qsizetype CatalogVariantIndex::groupSize(qint64 id) const
{
    const qsizetype g = groupOf(id);
    // The entry at g + 1 exists even for the last group, because appendGroup() closes each group
    // with its end.
    return g < 0 ? 0 : qsizetype(m_data->groupStarts[g + 1] - m_data->groupStarts[g]);
}

QList<CatalogVariant> CatalogVariantIndex::group(qint64 id) const
{
    const qsizetype g = groupOf(id);
    if (g < 0)
        return {};
    const Data &d = *m_data;
    QList<CatalogVariant> out;
    out.reserve(d.groupStarts[g + 1] - d.groupStarts[g]);
    for (quint32 i = d.groupStarts[g]; i < d.groupStarts[g + 1]; ++i) {
        const Member &m = d.members[i];
        CatalogVariant v;
        if (m.flags & hasId)
            v.id = m.id;
        v.name = QString::fromUtf8(d.names.constData() + m.nameAt, qsizetype(m.nameBytes));
        // Undoes the count from 1 used when the extension was stored.
        if (m.ext > 0)
            v.ext = d.exts.at(m.ext - 1);
        v.malformed = (m.flags & malformedMember) != 0;
        out.append(std::move(v));
    }
    return out;
}

QList<qint64> CatalogVariantIndex::memberIds(qint64 id) const
{
    const qsizetype g = groupOf(id);
    if (g < 0)
        return {};
    QList<qint64> out;
    // Members without an id are left out, so this list can be shorter than groupSize().
    for (quint32 i = m_data->groupStarts[g]; i < m_data->groupStarts[g + 1]; ++i)
        if (m_data->members[i].flags & hasId)
            out.append(m_data->members[i].id);
    return out;
}

} // namespace tavoro
