/*
 * Picks out of an XMLTV guide the programmes that bear on a set of fixtures, for one request or
 * for several in one pass. Each fixture that has not ended becomes a timed read, and the reads are
 * merged into near spans and, 12 h wider on both sides, far spans. A programme goes through the
 * channel and time test first; only then is its text normalised and judged by the sport's rule.
 * The filter set folds up to 64 filters into bit masks, bit i standing for filter i in list order,
 * and later deals the kept programmes back out per filter. Nothing changes after construction, so
 * the tests share no mutable state.
 */
#include "sports_guide_filter.h"

#include <algorithm>
#include <bit>

namespace tavoro {

namespace {

constexpr qint64 kReadTailMs = 3600000;

// Strict on both sides, so touching is not overlapping: against the span 100 to 200 a slot 50 to
// 100 fails and 199 to 300 passes. An empty slot strictly inside, such as 150 to 150, still
// counts.
bool spanOverlaps(qint64 spanStart, qint64 spanEnd, qint64 start, qint64 stop)
{
    return spanStart < stop && start < spanEnd;
}

} // namespace

// The lookups in the filters are exact, so a programme's channel must reach them already trimmed
// and lower-cased like this id.
QString sportsGuideId(const StreamItem &channel)
{
    return channel.epgChannelId ? channel.epgChannelId->trimmed().toLower() : QString();
}

SportsChannelsByGuide sportsChannelsByGuide(const QList<StreamItem> &streams)
{
    SportsChannelsByGuide out;
    for (const StreamItem &s : streams) {
        const QString id = sportsGuideId(s);
        if (id.isEmpty())
            continue;
        // The id is appended only when its list is created, which keeps ids free of duplicates and
        // in step with the keys of channels. "Abc.fr " and "abc.fr" end up in one list.
        auto it = out.channels.find(id);
        if (it == out.channels.end()) {
            out.ids.append(id);
            it = out.channels.insert(id, {});
        }
        it->append(s);
    }
    return out;
}

QSet<QString> sportsGuideIds(const QList<StreamItem> &streams)
{
    QSet<QString> out;
    out.reserve(streams.size());
    for (const StreamItem &s : streams)
        if (QString id = sportsGuideId(s); !id.isEmpty())
            out.insert(std::move(id));
    return out;
}

// Feeds and alternates count alike as channels already carrying a match, which later gives them
// the looser time test of wantsMs. A missing rule is tolerated here, but the filter's constructor
// needs one.
SportsGuideRequest SportsGuideRequest::of(const SportsGuideInput &input, const QList<StreamItem> &streams, const QString &profileId)
{
    SportsGuideRequest r;
    r.rule = input.rule;
    r.fixtures = input.fixtures;
    r.guideIds = sportsGuideIds(streams);
    for (const SportsMatch &m : input.matches)
        for (const auto *list : {&m.feeds, &m.alternates})
            for (const BroadcasterFeed &f : *list)
                for (const StreamItem &s : f.streams)
                    if (QString id = sportsGuideId(s); !id.isEmpty())
                        r.feedGuideIds.insert(std::move(id));
    // The key joins rule id, profile and fixtures, for example "football|p1|f7@1000". A moved
    // kick-off therefore makes a different request, and so do the same fixtures in another order.
    QStringList parts{input.rule ? input.rule->id() : QString(), profileId};
    for (const SportsFixture &f : input.fixtures)
        parts.append(f.id + u'@' + QString::number(f.kickoff.toMSecsSinceEpoch()));
    r.key = parts.join(u'|');
    return r;
}

// Empty and reversed spans go first, as they would break the sorted, disjoint result the binary
// search needs. For example 0-10, 5-15 and 15-20 become 0-15 and 15-20. The larger end is kept
// because a span may lie wholly inside the one before: 0-10 and 2-5 give 0-10.
std::vector<SportsGuideSpan> mergeSportsGuideSpans(std::vector<SportsGuideSpan> spans)
{
    std::erase_if(spans, [](const SportsGuideSpan &s) { return !(s.start < s.end); });
    std::sort(spans.begin(), spans.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
    std::vector<SportsGuideSpan> out;
    for (const SportsGuideSpan &s : spans) {
        // touching spans stay apart: merging them would let an empty programme at the seam overlap
        if (!out.empty() && s.start < out.back().end)
            out.back().end = std::max(out.back().end, s.end);
        else
            out.push_back(s);
    }
    return out;
}

// Needs the output of mergeSportsGuideSpans: since the spans are disjoint and sorted by start,
// their ends ascend too, and the search on the end is valid.
bool sportsGuideSpansOverlap(const std::vector<SportsGuideSpan> &merged, qint64 start, qint64 stop)
{
    // the first span ending after start is the only one that can begin before stop without an
    // earlier one doing so (spans are disjoint and sorted)
    auto it = std::upper_bound(merged.begin(), merged.end(), start, [](qint64 v, const SportsGuideSpan &s) { return v < s.end; });
    if (stop > start)
        return it != merged.end() && it->start < stop;
    for (; it != merged.end() && it->start < stop; ++it)
        if (spanOverlaps(it->start, it->end, start, stop))
            return true;
    return false;
}

// The rule must not be null. The slot length is read through m_rule because the parameter has been
// moved from by then; this works only while m_rule is declared before m_minSlotMs.
SportsGuideFilter::SportsGuideFilter(const QList<SportsFixture> &fixtures, QSet<QString> guideIds, const QDateTime &now,
                                     std::shared_ptr<const SportsGuideRule> rule, QSet<QString> feedGuideIds)
    : m_rule(std::move(rule)), m_guideIds(std::move(guideIds)), m_feedGuideIds(std::move(feedGuideIds)),
      m_minSlotMs(m_rule->minSlotSecs() * 1000)
{
    std::vector<SportsGuideSpan> near;
    std::vector<SportsGuideSpan> far;
    for (const SportsFixture &f : fixtures) {
        const auto window = m_rule->readWindow(f, now);
        if (!window)
            continue; // ended
        // The read starts with the rule's window but runs to an hour past the fixture's end. With
        // a window from 20:10 and an end at 22:00, the near span is 20:10 to 23:00 and the far
        // span 08:10 to 11:00 the next day.
        Read read{f, m_rule->excludedWordsFor(f), otherTeamsOf(f, fixtures), window->start.toMSecsSinceEpoch(),
                  f.end().toMSecsSinceEpoch() + kReadTailMs};
        near.push_back({read.start, read.end});
        far.push_back({read.start - kShiftedReachMs, read.end + kShiftedReachMs});
        m_reads.append(std::move(read));
    }
    m_near = mergeSportsGuideSpans(std::move(near));
    m_far = mergeSportsGuideSpans(std::move(far));
}

bool SportsGuideFilter::wantsMs(const QString &channel, qint64 start, qint64 stop) const
{
    // Comes before the feed test, so a feed id that is not among the guide ids is refused as well.
    if (!m_guideIds.contains(channel))
        return false;
    // Feed channels have no minimum length, because keeps accepts a slot of any length there when
    // it overlaps a read.
    if (m_feedGuideIds.contains(channel))
        return sportsGuideSpansOverlap(m_far, start, stop);
    return stop - start >= m_minSlotMs && sportsGuideSpansOverlap(m_near, start, stop);
}

bool SportsGuideFilter::wants(const QString &channel, const QDateTime &start, const QDateTime &stop) const
{
    return wantsMs(channel, start.toMSecsSinceEpoch(), stop.toMSecsSinceEpoch());
}

// Expects text already padded by sportsGuideProgramme, and checks neither the channel's membership
// nor the 12 h reach; those belong to wantsMs.
bool SportsGuideFilter::keeps(const XmltvProgramme &programme) const
{
    const bool feed = m_feedGuideIds.contains(programme.channel);
    const qint64 start = programme.start.toMSecsSinceEpoch();
    const qint64 stop = programme.stop.toMSecsSinceEpoch();
    // reads the programme overlaps first: on a feed channel one of them settles it without a
    // word test
    for (const Read &read : m_reads)
        if (spanOverlaps(read.start, read.end, start, stop)) {
            // On a feed channel even a programme about something else is kept, since it can refute
            // the feed. On other channels it must earn a verdict better than elsewhere for at
            // least one read it overlaps.
            if (feed || slotVerdictOf(*m_rule, programme, read.fixture, read.excluded, read.otherTeams, false) != GuideVerdict::elsewhere)
                return true;
        }
    if (!feed)
        return false;
    // Reached only by feed channels with no overlapping read. Just an announcement of the fixture
    // counts here; a weaker verdict at another hour says nothing about this match.
    for (const Read &read : m_reads)
        if (!spanOverlaps(read.start, read.end, start, stop) &&
            slotVerdictOf(*m_rule, programme, read.fixture, read.excluded, {}, true) == GuideVerdict::announced)
            return true; // the guide announces the fixture at a shifted time
    return false;
}

// Does not repeat the test of wants, unlike the filter set's keep, so the caller has to ask that
// first.
std::optional<XmltvProgramme> SportsGuideFilter::keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                                      const QString &text) const
{
    XmltvProgramme p = sportsGuideProgramme(channel, start, stop, text);
    if (!keeps(p))
        return std::nullopt;
    return p;
}

SportsGuideFilterSet::SportsGuideFilterSet(QList<std::shared_ptr<const SportsGuideFilter>> filters) : m_filters(std::move(filters))
{
    // Each filter owns one bit of a quint64 and a shift by 64 would be undefined. Filters past the
    // limit are dropped, and split then returns 64 lists.
    if (m_filters.size() > kMaxFilters)
        m_filters.resize(kMaxFilters);
    // the filters of one download nearly always share one playlist's id sets: each distinct set
    // is walked once
    QList<std::pair<const QSet<QString> *, quint64>> distinct;
    // Holds pointers to the filters' own sets rather than copies; m_filters keeps them alive while
    // the masks are built.
    const auto addSet = [&distinct](const QSet<QString> &set, quint64 bit) {
        for (auto &[s, mask] : distinct)
            if (*s == set) {
                mask |= bit;
                return;
            }
        distinct.append({&set, bit});
    };
    QList<std::pair<const QSet<QString> *, quint64>> guideSets;
    for (int i = 0; i < m_filters.size(); ++i)
        addSet(m_filters[i]->m_guideIds, quint64(1) << i);
    // Empties distinct for the second round, so that guide bits and feed bits are gathered
    // separately.
    guideSets = std::exchange(distinct, {});
    for (int i = 0; i < m_filters.size(); ++i)
        addSet(m_filters[i]->m_feedGuideIds, quint64(1) << i);
    for (const auto &[set, mask] : guideSets)
        for (const QString &id : *set)
            m_channels[id].first |= mask;
    for (const auto &[set, mask] : distinct)
        for (const QString &id : *set) {
            // Looks up without inserting: an id that is in no guide set must not gain an entry.
            auto it = m_channels.find(id);
            if (it != m_channels.end())
                it->second |= mask;
        }
    for (auto &[guide, feed] : m_channels)
        feed &= guide; // a feed channel that is not a guide channel of that filter is no channel of its playlist
    m_near = segmentsOf(m_filters, false);
    m_far = segmentsOf(m_filters, true);
}

// Each segment lies between two neighbouring edge times, so the result is sorted and disjoint, as
// maskOver requires. With filter 0 open over 0-10 and filter 1 over 5-15, the segments are 0-5
// with mask 1, 5-10 with mask 3 and 10-15 with mask 2.
std::vector<SportsGuideFilterSet::Segment> SportsGuideFilterSet::segmentsOf(const QList<std::shared_ptr<const SportsGuideFilter>> &filters,
                                                                            bool far)
{
    struct Edge {
        qint64 at;
        int filter;
        bool opens;
    };
    std::vector<Edge> edges;
    for (int i = 0; i < filters.size(); ++i)
        for (const SportsGuideSpan &s : far ? filters[i]->farSpans() : filters[i]->nearSpans()) {
            edges.push_back({s.start, i, true});
            edges.push_back({s.end, i, false});
        }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.at < b.at; });
    std::vector<Segment> out;
    quint64 mask = 0;
    for (size_t i = 0; i < edges.size();) {
        const qint64 at = edges[i].at;
        for (; i < edges.size() && edges[i].at == at; ++i) {
            const quint64 bit = quint64(1) << edges[i].filter;
            mask = edges[i].opens ? (mask | bit) : (mask & ~bit);
        }
        // A stretch where no filter is open yields no segment, and the last edge has no right
        // neighbour to close one.
        if (mask != 0 && i < edges.size())
            out.push_back({at, edges[i].at, mask});
    }
    return out;
}

// Joins the masks of all segments the slot touches. Over 5-10 with mask 3 and 10-15 with mask 2, a
// slot 8-12 gives 3 and a slot 10-12 gives 2.
quint64 SportsGuideFilterSet::maskOver(const std::vector<Segment> &segments, qint64 start, qint64 stop)
{
    auto it = std::upper_bound(segments.begin(), segments.end(), start, [](qint64 v, const Segment &s) { return v < s.end; });
    quint64 mask = 0;
    for (; it != segments.end() && it->start < stop; ++it)
        mask |= it->mask;
    return mask;
}

// Must agree bit for bit with each filter's own wantsMs; a change to the rules there has to be
// made here too.
quint64 SportsGuideFilterSet::wantedMask(const QString &channel, qint64 start, qint64 stop) const
{
    const auto it = m_channels.constFind(channel);
    if (it == m_channels.constEnd())
        return 0;
    const auto [guide, feed] = *it;
    if (!(start < stop)) {
        // an empty or reversed slot can sit on a seam of the segments: ask the filters themselves
        quint64 mask = 0;
        for (int i = 0; i < m_filters.size(); ++i)
            if ((guide >> i) & 1 && m_filters[i]->wantsMs(channel, start, stop))
                mask |= quint64(1) << i;
        return mask;
    }
    quint64 mask = 0;
    if (feed)
        mask |= maskOver(m_far, start, stop) & feed;
    // Filters that know the channel only as a guide channel: guide 0b111 with feed 0b010 leaves
    // 0b101. These use the near spans and their own minimum slot length.
    if (const quint64 others = guide & ~feed) {
        quint64 near = maskOver(m_near, start, stop) & others;
        // Clearing the lowest set bit each turn visits only the filters concerned: 0b1010 gives
        // filter 1, then filter 3. The loop runs on a copy, as near itself loses bits on the way.
        for (quint64 rest = near; rest; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            if (stop - start < m_filters[i]->minSlotMs())
                near &= ~(quint64(1) << i);
        }
        mask |= near;
    }
    return mask;
}

bool SportsGuideFilterSet::wants(const QString &channel, const QDateTime &start, const QDateTime &stop) const
{
    return wantedMask(channel, start.toMSecsSinceEpoch(), stop.toMSecsSinceEpoch()) != 0;
}

// The text is normalised only after some filter wants the slot, and once for all of them. The
// first filter that keeps it settles the matter; split finds out which others do.
std::optional<XmltvProgramme> SportsGuideFilterSet::keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                                         const QString &text) const
{
    const quint64 wanted = wantedMask(channel, start.toMSecsSinceEpoch(), stop.toMSecsSinceEpoch());
    if (!wanted)
        return std::nullopt;
    XmltvProgramme p = sportsGuideProgramme(channel, start, stop, text);
    for (quint64 rest = wanted; rest; rest &= rest - 1)
        if (m_filters[std::countr_zero(rest)]->keeps(p))
            return p;
    return std::nullopt;
}

// Takes programmes as keep returned them, with padded text. One programme may land in several
// lists, and each list holds the input order.
QList<QList<XmltvProgramme>> SportsGuideFilterSet::split(const QList<XmltvProgramme> &programmes) const
{
    QList<QList<XmltvProgramme>> out(m_filters.size());
    for (const XmltvProgramme &p : programmes) {
        const quint64 wanted = wantedMask(p.channel, p.start.toMSecsSinceEpoch(), p.stop.toMSecsSinceEpoch());
        for (quint64 rest = wanted; rest; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            if (m_filters[i]->keeps(p))
                out[i].append(p);
        }
    }
    return out;
}

} // namespace tavoro
