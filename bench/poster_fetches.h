// Which posters a grid benchmark fetched, against the tiles it showed: a poster belongs to a tile
// shown, to the one row the grid lays out beyond the edge of the view, or to neither (a poster
// decoded for nothing).
#pragma once

#include "fake_server.h"

#include <QRegularExpression>
#include <QSet>

#include <vector>

struct PosterFetches {
    QSet<int> fetched;
    int lookahead = 0; // beside a shown row
    int offScreen = 0; // of a row never near the screen
};

// pathPattern captures the tile index as its first group.
inline PosterFetches posterFetches(const std::vector<tavoro::fakes::FakeRequest> &requests, const QRegularExpression &pathPattern,
                                   const QSet<int> &shown, int columns)
{
    QSet<int> shownRows;
    for (int index : shown)
        shownRows.insert(index / columns);
    PosterFetches out;
    for (const tavoro::fakes::FakeRequest &request : requests) {
        const QRegularExpressionMatch m = pathPattern.match(request.path);
        if (!m.hasMatch())
            continue;
        const int index = m.captured(1).toInt();
        out.fetched.insert(index);
        if (shown.contains(index))
            continue;
        const int row = index / columns;
        if (shownRows.contains(row - 1) || shownRows.contains(row + 1))
            ++out.lookahead;
        else
            ++out.offScreen;
    }
    return out;
}
