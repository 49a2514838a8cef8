// What one sport's matching needs of the provider's XMLTV guide, and the per-programme decision
// that keeps only the programmes which can confirm or refute a channel for a requested fixture.
// The filters run inside the scanning worker: plain data, read only.
//
// A programme is first tested on its channel and times alone. The read windows of all fixtures
// are merged into sorted, disjoint intervals once, so that test is a lookup and a binary search
// however many fixtures (or, in a filter set, requests) share the pass.
#pragma once

#include "core/epg/xmltv_guide_read.h"
#include "sports_guide_rule.h"
#include "sports_match.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace tavoro {

// A channel's guide id: its epg_channel_id trimmed and lower-cased; empty when it has none.
QString sportsGuideId(const StreamItem &channel);
// Guide id -> channels with it, in list order; ids in order of first appearance.
struct SportsChannelsByGuide {
    QStringList ids;
    QHash<QString, QList<StreamItem>> channels;
};
SportsChannelsByGuide sportsChannelsByGuide(const QList<StreamItem> &streams);
QSet<QString> sportsGuideIds(const QList<StreamItem> &streams);

struct SportsGuideInput {
    QList<SportsFixture> fixtures;
    QList<SportsMatch> matches;
    std::shared_ptr<const SportsGuideRule> rule;
};

// Equal (and hashed alike) exactly when the keys are: the channel sets take no part.
struct SportsGuideRequest {
    std::shared_ptr<const SportsGuideRule> rule;
    QList<SportsFixture> fixtures;
    QSet<QString> guideIds;
    QSet<QString> feedGuideIds;
    QString key;

    static SportsGuideRequest of(const SportsGuideInput &input, const QList<StreamItem> &streams, const QString &profileId);
    bool operator==(const SportsGuideRequest &other) const { return key == other.key; }
};
inline size_t qHash(const SportsGuideRequest &request, size_t seed = 0) { return qHash(request.key, seed); }

// A half-open span of milliseconds since the epoch.
struct SportsGuideSpan {
    qint64 start;
    qint64 end;
};
// Sorted, disjoint spans; two spans are merged only when they truly overlap, so the strict
// overlap test answers exactly as over the spans one by one.
std::vector<SportsGuideSpan> mergeSportsGuideSpans(std::vector<SportsGuideSpan> spans);
// Whether (start, stop) overlaps one of the merged spans: span.start < stop and start < span.end.
bool sportsGuideSpansOverlap(const std::vector<SportsGuideSpan> &merged, qint64 start, qint64 stop);

class SportsGuideFilter final : public XmltvProgrammeFilter {
public:
    // How far outside a read a channel that already carries a match is looked at (shifted guides).
    static constexpr qint64 kShiftedReachMs = 43200000;

    struct Read {
        SportsFixture fixture;
        QStringList excluded;
        QStringList otherTeams;
        qint64 start; // ms
        qint64 end;   // ms: the fixture's end + 1 h
    };

    SportsGuideFilter(const QList<SportsFixture> &fixtures, QSet<QString> guideIds, const QDateTime &now,
                      std::shared_ptr<const SportsGuideRule> rule, QSet<QString> feedGuideIds);

    bool wants(const QString &channel, const QDateTime &start, const QDateTime &stop) const override;
    std::optional<XmltvProgramme> keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                       const QString &text) const override;
    bool keeps(const XmltvProgramme &programme) const;

    // The same tests in milliseconds, for the filter set.
    bool wantsMs(const QString &channel, qint64 start, qint64 stop) const;
    bool isGuideChannel(const QString &channel) const { return m_guideIds.contains(channel); }
    bool isFeedChannel(const QString &channel) const { return m_feedGuideIds.contains(channel); }
    const std::vector<SportsGuideSpan> &nearSpans() const { return m_near; }
    const std::vector<SportsGuideSpan> &farSpans() const { return m_far; }
    qint64 minSlotMs() const { return m_minSlotMs; }
    const QList<Read> &reads() const { return m_reads; }

private:
    friend class SportsGuideFilterSet;
    std::shared_ptr<const SportsGuideRule> m_rule;
    QSet<QString> m_guideIds;
    QSet<QString> m_feedGuideIds;
    QList<Read> m_reads;
    std::vector<SportsGuideSpan> m_near;
    std::vector<SportsGuideSpan> m_far;
    qint64 m_minSlotMs;
};

// Several filters over one pass. The channel and time test is one lookup of the channel and one
// walk of the merged spans of all filters, giving the mask of filters that want the programme;
// only those filters then judge its text.
class SportsGuideFilterSet final : public XmltvProgrammeFilter {
public:
    static constexpr int kMaxFilters = 64;
    explicit SportsGuideFilterSet(QList<std::shared_ptr<const SportsGuideFilter>> filters);

    bool wants(const QString &channel, const QDateTime &start, const QDateTime &stop) const override;
    std::optional<XmltvProgramme> keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                       const QString &text) const override;
    // One list per filter, in filter order: the kept programmes each filter keeps (judged again,
    // which costs little: only the few kept programmes are).
    QList<QList<XmltvProgramme>> split(const QList<XmltvProgramme> &programmes) const;
    quint64 wantedMask(const QString &channel, qint64 start, qint64 stop) const;

private:
    struct Segment {
        qint64 start;
        qint64 end;
        quint64 mask;
    };
    static std::vector<Segment> segmentsOf(const QList<std::shared_ptr<const SportsGuideFilter>> &filters, bool far);
    static quint64 maskOver(const std::vector<Segment> &segments, qint64 start, qint64 stop);

    QList<std::shared_ptr<const SportsGuideFilter>> m_filters;
    QHash<QString, std::pair<quint64, quint64>> m_channels; // guide channel mask, feed channel mask
    std::vector<Segment> m_near;
    std::vector<Segment> m_far;
};

} // namespace tavoro
