// Large provider catalogues made on the fly: entry i of a kind is always the same record, with
// the field kinds panels send (ids as numbers or texts, counters as texts, accented names, empty
// and null values). Whole lists come out piece by piece, so a list of any size never sits in
// memory; an XMLTV guide of any size likewise, plain or gzip-compressed.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <functional>
#include <optional>

namespace tavoro::fakes {

struct FakeCatalogShape {
    QString kind;              // "live", "vod" or "series"
    int count{0};              // entries
    int categories{1};         // entry i is in category firstCategoryId + i % categories
    int firstCategoryId{1000};
    // XUI shape: every tenth entry is also in the next category and listed once per category
    bool xui{false};
};

// The JSON text of entry i, with its category id given (an XUI row names the category it is listed under).
QByteArray fakeCatalogRecord(const FakeCatalogShape &shape, int index, int categoryId);
// Category id of entry i, and the extra one of an XUI entry listed twice (none otherwise).
int fakeCatalogCategoryOf(const FakeCatalogShape &shape, int index);
std::optional<int> fakeCatalogSecondCategoryOf(const FakeCatalogShape &shape, int index);
// The kind's category list as "get_*_categories" answers it.
QJsonArray fakeCatalogCategories(const FakeCatalogShape &shape);
// The answer for one category (or the whole list when categoryId is empty), in one piece.
QByteArray fakeCatalogAnswer(const FakeCatalogShape &shape, const QString &categoryId);
// The whole list as pieces of about pieceBytes: called with 0, 1, 2... until none.
std::function<std::optional<QByteArray>(qint64)> fakeCatalogWholePieces(const FakeCatalogShape &shape,
                                                                        qsizetype pieceBytes = 64 * 1024);

struct FakeGuideShape {
    int channels{10};
    int programmesPerChannel{10};
    // programme p of every channel starts at this instant plus p hours
    qint64 firstStartUtc{1784131200}; // 2026-07-15 16:00 UTC
    // every programme of a channel whose index is a multiple of this gets the word "Football" in its title
    int footballEvery{50};
};

// An XMLTV guide as pieces of about pieceBytes (programmes listed channel by channel, with offsets,
// entities, CDATA and both quote kinds); gzip-compressed when asked.
std::function<std::optional<QByteArray>(qint64)> fakeGuidePieces(const FakeGuideShape &shape, bool gzip,
                                                                qsizetype pieceBytes = 64 * 1024);
// The same guide in one piece (small guides in tests).
QByteArray fakeGuide(const FakeGuideShape &shape);

} // namespace tavoro::fakes
