// The router's private records of a resolved navigation and of its announced state.
#pragma once

#include "router.h"

namespace tavoro::fw {

struct Router::Resolution {
    Location location;
    QVariant extra;
    QList<RouterEntry> chain; // pages from the outermost parent to the matched route
    int branch = -1;          // shell branch of the match, -1 for a full-screen route
    bool keepsShellBelow = false; // the matched full-screen route's own
    QString error;
};

struct Router::Snapshot {
    QString location;
    int branch = -1;
    bool canPop = false;
    int topPageKey = 0;
};

} // namespace tavoro::fw
