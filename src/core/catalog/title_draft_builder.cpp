/*
 * Clusters the entries of an identity table into drafts, each gathering the entries taken for one
 * title. Entries are added in number order; each looks up candidate drafts by TMDB id and shared
 * bucket keys, then joins the first that accepts it or starts a new one. Joining registers the
 * entry's keys, so later entries can find the draft. finish turns the linked member lists into
 * flat arrays and gives up the working state, so it comes last. buildTitleDrafts runs the whole
 * sequence and prefetches ahead of it.
 */
#include "title_draft_builder.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>


namespace tavoro {

namespace {

// Seconds of 1 January of the year before `year`: an entry added earlier predates the year.
qint64 draftYearCutoffSecs(int year)
{
    // Built once, on first use. The year is a direct index and must lie in 1900 to 2099: 2010
    // reads slot 110, which holds 1 January 2009 in UTC.
    static const std::vector<qint64> kCutoffs = [] {
        std::vector<qint64> c;
        for (int y = 1900; y <= 2099; ++y)
            c.push_back(QDateTime(QDate(y - 1, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch());
        return c;
    }();
    return kCutoffs[size_t(year - 1900)];
}

bool draftAddedPredates(qint64 addedSecs, int year)
{
    return addedSecs != kTitleDraftNoAdded && addedSecs < draftYearCutoffSecs(year);
}

// Running summary of a draft, so the year and date tests need not walk its members. first and last
// are entry numbers, -1 while the draft is empty; a firstYear of 0 means no member has a year yet.
struct DraftState {
    qsizetype first{-1};
    qsizetype last{-1};
    int firstYear{0};
    bool manyYears{false};
    qsizetype firstYearMember{-1};
    qint64 earliestAddedWithoutYear{kTitleDraftNoAdded};
    // Head of this draft's list of bucket keys it is registered under.
    qint32 buckets{-1};
};

// Lists are chained by vector index, with -1 as the end, so links survive a vector's growth. value
// is a draft number in m_nodes and a bucket number in m_draftBuckets.
struct DraftListNode {
    quint32 value;
    qint32 next;
};

}  // namespace

class TitleDraftBuilder::Impl {
public:
    // The table and the dates are not copied, so both must outlive the builder. Null dates switch
    // the date rule off; otherwise there must be one value per entry, as they are indexed by entry
    // number.
    Impl(TitleIdentityTable &table, const std::vector<qint64> *addedSecs, qsizetype expected)
        : m_table(table), m_added(addedSecs)
    {
        m_next.reserve(size_t(expected));
    }

    qsizetype add(qsizetype i)
    {
        // m_next is indexed by entry number, so entries must arrive as 0, 1, 2 and so on without
        // gaps.
        Q_ASSERT(i == qsizetype(m_next.size()) && i < m_table.size());
        m_next.push_back(-1);
        collectCandidates(i, m_candidates);
        qsizetype chosen = -1;
        for (const qsizetype d : m_candidates) {
            if (accepts(d, i)) {
                chosen = d;
                break;
            }
        }
        if (chosen < 0) {
            chosen = qsizetype(m_drafts.size());
            m_drafts.emplace_back();
            // m_seen needs one slot per draft; -1 equals no entry number.
            m_seen.push_back(-1);
        }
        join(chosen, i);
        return chosen;
    }

    // Requests the memory that add will touch, one link of the chain per step: bucket head, first
    // node, draft, first member. Each step reads what the one before requested, so it pays only if
    // the steps for an entry run in order with some time between. No state changes, and only the
    // first draft of a bucket is covered.
    void prefetch(qsizetype i, int step) const
    {
        const auto buckets = m_table.bucketKeys(i);
        for (quint32 k = 0; k < buckets.count; ++k) {
            const quint32 bucket = m_table.listAt(buckets, k);
            if (bucket >= m_bucketHead.size())
                continue;
            if (step == 0) {
                __builtin_prefetch(&m_bucketHead[bucket]);
                continue;
            }
            const qint32 head = m_bucketHead[bucket];
            if (head < 0)
                continue;
            if (step == 1) {
                __builtin_prefetch(&m_nodes[size_t(head)]);
                continue;
            }
            const size_t d = m_nodes[size_t(head)].value;
            if (step == 2) {
                __builtin_prefetch(&m_drafts[d]);
                __builtin_prefetch(&m_seen[d]);
            } else {
                // the draft's first member, which the entry is compared with first
                m_table.prefetchEntry(m_drafts[d].first);
            }
        }
    }

    TitleDrafts finish() {
      // the lookups only decided where entries join: gone before the drafts'
      // lists are made, so the two are not held at once at the grouping's
      // fullest
      releaseLookups();
      TitleDrafts out;
      out.members.reserve(size_t(m_table.size()));
      out.starts.reserve(m_drafts.size() + 1);
      for (const DraftState &d : m_drafts) {
        // Following m_next puts members in join order. The value pushed after the walk is the end
        // of this draft and the start of the next.
        for (qsizetype m = d.first; m >= 0; m = m_next[size_t(m)])
          out.members.push_back(m);
        out.starts.push_back(qsizetype(out.members.size()));
      }
      release(m_drafts);
      release(m_next);
      return out;
    }

  private:
    // Swapping with an empty object gives the memory back, whereas clear() would keep a vector's
    // capacity.
    template <typename T> static void release(T &v) { T().swap(v); }

    void releaseLookups()
    {
        release(m_candidates);
        release(m_seen);
        m_draftByTmdb = {};
        release(m_bucketHead);
        release(m_bucketTail);
        release(m_nodes);
        release(m_draftBuckets);
    }

    void collectCandidates(qsizetype i, std::vector<qsizetype> &candidates)
    {
        candidates.clear();
        // A draft can turn up through its id and through several buckets. Stamping it with the
        // entry number lists it once, with no reset between entries.
        const auto add = [&](qsizetype d) {
            if (m_seen[size_t(d)] != i) {
                m_seen[size_t(d)] = i;
                candidates.push_back(d);
            }
        };
        // The draft known by TMDB id is listed first and so tried first, but it must still pass
        // accepts. An id of 0 means none.
        if (const qint64 tmdb = m_table.tmdbId(i)) {
            if (const auto it = m_draftByTmdb.constFind(tmdb); it != m_draftByTmdb.constEnd())
                add(it.value());
        }
        const auto buckets = m_table.bucketKeys(i);
        for (quint32 k = 0; k < buckets.count; ++k) {
            const quint32 bucket = m_table.listAt(buckets, k);
            if (bucket >= m_bucketHead.size())
                continue;
            for (qint32 n = m_bucketHead[bucket]; n >= 0; n = m_nodes[size_t(n)].next)
                add(qsizetype(m_nodes[size_t(n)].value));
        }
    }

    bool accepts(qsizetype d, qsizetype i)
    {
        const DraftState &s = m_drafts[size_t(d)];
        const int year = m_table.year(i);
        // Known years must agree exactly: a 2019 entry is refused by a 2020 draft. If either side
        // has no year, the later tests decide.
        if (year && s.firstYear && (s.manyYears || s.firstYear != year))
            return false;
        if (m_added && addedContradictsYear(s, i))
            return false;
        // One compatible member is enough, so two members of a draft need not be compatible with
        // each other.
        for (qsizetype m = s.first; m >= 0; m = m_next[size_t(m)]) {
            if (m_table.compatible(m, i))
                return true;
        }
        return false;
    }

    // Detects a copy without a year that was added too early for the year in question, which comes
    // from the entry or else from the draft's first member with one. Take an entry of 2020 and a
    // yearless member added in March 2015: the cutoff is 1 January 2019, so the entry is refused.
    bool addedContradictsYear(const DraftState &s, qsizetype i) const
    {
        const int ownYear = m_table.year(i);
        int year = ownYear;
        qint64 refAdded = (*m_added)[size_t(i)];
        if (!ownYear) {
            if (s.firstYearMember < 0)
                return false;
            year = m_table.year(s.firstYearMember);
            refAdded = (*m_added)[size_t(s.firstYearMember)];
        }
        // If the entry that supplies the year was itself added before the cutoff, its dates prove
        // nothing and the rule is dropped.
        if (draftAddedPredates(refAdded, year))
            return false;
        if (!ownYear && draftAddedPredates((*m_added)[size_t(i)], year))
            return true;
        return draftAddedPredates(s.earliestAddedWithoutYear, year);
    }

    void join(qsizetype d, qsizetype i)
    {
        // The reference holds throughout, as nothing below adds to m_drafts.
        DraftState &s = m_drafts[size_t(d)];
        if (s.last >= 0)
            m_next[size_t(s.last)] = i;
        else
            s.first = i;
        s.last = i;
        if (const int year = m_table.year(i)) {
            if (!s.firstYear) {
                s.firstYear = year;
                s.firstYearMember = i;
            } else if (year != s.firstYear) {
                s.manyYears = true;
            }
        } else if (m_added) {
            // Taking the minimum relies on kTitleDraftNoAdded comparing greater than real times.
            s.earliestAddedWithoutYear = std::min(s.earliestAddedWithoutYear, (*m_added)[size_t(i)]);
        }
        // insert overwrites, so an id leads to the draft that last took an entry with it.
        if (const qint64 tmdb = m_table.tmdbId(i))
            m_draftByTmdb.insert(tmdb, d);
        const auto buckets = m_table.bucketKeys(i);
        for (quint32 k = 0; k < buckets.count; ++k)
            registerBucket(s, d, m_table.listAt(buckets, k));
    }

    void registerBucket(DraftState &s, qsizetype d, quint32 bucket)
    {
        // Searching the draft's own list first keeps it from entering the same bucket twice.
        for (qint32 n = s.buckets; n >= 0; n = m_draftBuckets[size_t(n)].next) {
            if (m_draftBuckets[size_t(n)].value == bucket)
                return;
        }
        m_draftBuckets.push_back({bucket, s.buckets});
        s.buckets = qint32(m_draftBuckets.size()) - 1;
        if (bucket >= m_bucketHead.size()) {
            // Grows to at least double: from 100, bucket 100 leads to 200 slots and bucket 500 to
            // 501. Heads and tails grow together, as one index serves both.
            const size_t size = std::max<size_t>(bucket + 1, m_bucketHead.size() * 2);
            m_bucketHead.resize(size, -1);
            m_bucketTail.resize(size, -1);
        }
        const auto node = qint32(m_nodes.size());
        m_nodes.push_back({quint32(d), -1});
        // Appending at the tail keeps older drafts ahead in the bucket, so they are offered to new
        // entries first.
        if (m_bucketTail[bucket] >= 0)
            m_nodes[size_t(m_bucketTail[bucket])].next = node;
        else
            m_bucketHead[bucket] = node;
        m_bucketTail[bucket] = node;
    }

    TitleIdentityTable &m_table;
    const std::vector<qint64> *m_added;
    std::vector<qsizetype> m_candidates;
    std::vector<DraftState> m_drafts;
    // Next member of the same draft, in join order.
    std::vector<qsizetype> m_next;
    // The entry whose candidates last listed the draft.
    std::vector<qsizetype> m_seen;
    QHash<qint64, qsizetype> m_draftByTmdb;
    // Per bucket key number: its drafts in registration order.
    std::vector<qint32> m_bucketHead;
    std::vector<qint32> m_bucketTail;
    std::vector<DraftListNode> m_nodes;
    std::vector<DraftListNode> m_draftBuckets;
};

TitleDraftBuilder::TitleDraftBuilder(TitleIdentityTable &table, const std::vector<qint64> *addedSecs,
                                     qsizetype expected)
    : m_impl(std::make_unique<Impl>(table, addedSecs, expected))
{
}

// Defaulted here, where Impl is complete, because destroying the unique_ptr needs the full type.
TitleDraftBuilder::~TitleDraftBuilder() = default;

qsizetype TitleDraftBuilder::add(qsizetype entry)
{
    return m_impl->add(entry);
}

void TitleDraftBuilder::prefetch(qsizetype entry, int step) const
{
    m_impl->prefetch(entry, step);
}

TitleDrafts TitleDraftBuilder::finish()
{
    return m_impl->finish();
}

TitleDrafts buildTitleDrafts(TitleIdentityTable &table, const std::vector<qint64> *addedSecs)
{
    TitleDraftBuilder builder(table, addedSecs, table.size());
    // how many entries ahead of the one added each prefetch step works
    constexpr qsizetype kAhead[4] = {16, 10, 6, 3};
    // Entry 20 gets step 0 while entry 4 is added, step 1 at 10, step 2 at 14 and step 3 at 17.
    // The first entries get only the later steps or none, which costs time but changes no result.
    for (qsizetype i = 0; i < table.size(); ++i) {
        for (int step = 0; step < 4; ++step) {
            if (i + kAhead[step] < table.size())
                builder.prefetch(i + kAhead[step], step);
        }
        builder.add(i);
    }
    return builder.finish();
}

}  // namespace tavoro
