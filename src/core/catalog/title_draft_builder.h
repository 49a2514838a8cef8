#pragma once

// Films or shows in input order, each joining the first earlier draft that shares its TMDB id or
// a bucket key, holds a compatible member, has no clashing year and no added-date objection;
// otherwise it starts a draft.

#include "title_identity_table.h"

#include <limits>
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

}  // namespace tavoro
