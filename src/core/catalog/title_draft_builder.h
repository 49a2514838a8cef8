#pragma once

// Films or shows in input order, each joining the first earlier draft that shares its TMDB id or
// a bucket key, holds a compatible member, has no clashing year and no added-date objection;
// otherwise it starts a draft.

#include "title_identity_table.h"

#include <limits>
#include <memory>
#include <vector>

namespace tavoro {

struct TitleDrafts {
    // Entry indices, draft after draft, each draft's members in join order.
    std::vector<qsizetype> members;
    // Draft d holds members[starts[d]] up to members[starts[d + 1]]; drafts in creation order.
    std::vector<qsizetype> starts{0};

    qsizetype count() const { return qsizetype(starts.size()) - 1; }
};

// An entry without a readable added date.
constexpr qint64 kTitleDraftNoAdded = std::numeric_limits<qint64>::max();

// `addedSecs` (the provider's added date of each entry as seconds, from catalogAddedSecs, or
// kTitleDraftNoAdded) turns on the movies' added-date rule; series pass none.
TitleDrafts buildTitleDrafts(TitleIdentityTable &table, const std::vector<qint64> *addedSecs);

// The drafts of buildTitleDrafts built an entry at a time, each as soon as the table holds it
// and its added date is set, so drafting keeps pace with a table that is still being filled.
class TitleDraftBuilder {
public:
    TitleDraftBuilder(TitleIdentityTable &table, const std::vector<qint64> *addedSecs, qsizetype expected);
    ~TitleDraftBuilder();
    // Entries in table order: 0, 1, 2...; gives the draft the entry joined (drafts are numbered
    // in creation order, as in TitleDrafts).
    qsizetype add(qsizetype entry);
    // Brings the drafts an entry already in the table may join into the cache, in steps 0 to 3
    // taken a few entries apart before add(entry): the lookups of a large list are scattered
    // over tables far larger than the cache. Only a hint; changes no result.
    void prefetch(qsizetype entry, int step) const;
    // Once; the builder takes no entries after it (it gives back what it held).
    TitleDrafts finish();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tavoro
