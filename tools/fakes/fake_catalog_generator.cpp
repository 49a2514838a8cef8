/*
 * Computes catalogue records and guide programmes purely from their index, so the same shape gives
 * the same bytes whether a list is built whole or in pieces. Category helpers decide where an
 * entry belongs, the record builder writes its JSON, and the list functions only add filtering,
 * commas and brackets. The piecewise generators return a callable that keeps its own position and
 * ignores the number it is given, so pieces come strictly in order and a restart needs a new
 * callable. The guide can pass its text through one zlib stream that spans all pieces.
 */
#include "fake_catalog_generator.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTimeZone>

#include <zlib.h>

#include <memory>
#include <utility>

namespace tavoro::fakes {

namespace {

const char *const generatorWords[] = {"Nuit", "Soleil", "Rivière", "Étoile", "Ombre", "Fleuve", "Montagne", "Océan",
                                      "Horizon", "Tempête", "Lumière", "Secret", "Voyage", "Mémoire", "Frontière",
                                      "Silence"};

// Reads the index as digits in base 16, which keeps titles distinct: 300 gives words 12 and 2 and
// the number 1, so "Voyage Rivière 1".
QByteArray generatorTitle(int index)
{
    QByteArray title = generatorWords[index % 16];
    title += ' ';
    title += generatorWords[(index / 16) % 16];
    title += ' ';
    title += QByteArray::number(index / 256);
    return title;
}

// Numbers as texts on even entries and as numbers on odd ones, as panels mix them.
QByteArray generatorNumber(qint64 value, int index)
{
    return index % 2 ? QByteArray::number(value) : '"' + QByteArray::number(value) + '"';
}

} // namespace

int fakeCatalogCategoryOf(const FakeCatalogShape &shape, int index)
{
    // The max() avoids a division by zero when the shape has no categories. With four categories
    // from 1000, entry 10 falls in 1002.
    return shape.firstCategoryId + index % std::max(1, shape.categories);
}

std::optional<int> fakeCatalogSecondCategoryOf(const FakeCatalogShape &shape, int index)
{
    // With at least two categories the neighbour differs from the first one, so an entry is not
    // listed twice under the same id. The modulo wraps the last category round to the first.
    if (!shape.xui || shape.categories < 2 || index % 10 != 0)
        return std::nullopt;
    return shape.firstCategoryId + (index + 1) % shape.categories;
}

QByteArray fakeCatalogRecord(const FakeCatalogShape &shape, int index, int categoryId)
{
    const int num = index + 1;
    // category_ids names every category of the entry, while category_id is the one the caller
    // lists it under. The two rows of an XUI entry therefore differ only in category_id.
    QByteArray ids = QByteArray::number(fakeCatalogCategoryOf(shape, index));
    if (const auto second = fakeCatalogSecondCategoryOf(shape, index))
        ids += ',' + QByteArray::number(*second);
    const QByteArray category = "\"category_id\":\"" + QByteArray::number(categoryId) + "\",\"category_ids\":[" + ids + "]";
    // One second later per entry, so a higher index counts as more recently added.
    const QByteArray added = shape.xui ? QByteArray::number(1690000000 + index) : '"' + QByteArray::number(1690000000 + index) + '"';
    if (shape.kind == QLatin1String("live")) {
        // The archive flag and its duration hang on the same remainder and must stay in step:
        // entries 0, 3 and 6 get 1 and 7, the others 0 and 0. Every fifth entry has a null guide
        // id.
        return "{\"num\":" + QByteArray::number(num) + ",\"name\":\"FR: " + generatorTitle(index) +
               " HD\",\"stream_type\":\"live\",\"stream_id\":" + generatorNumber(100000 + index, index) +
               ",\"stream_icon\":\"http://127.0.0.1:9/logos/c" + QByteArray::number(index) + ".png\",\"epg_channel_id\":" +
               (index % 5 ? "\"c" + QByteArray::number(index) + ".fr\"" : QByteArray("null")) + ",\"added\":" + added +
               ",\"is_adult\":\"0\"," + category + ",\"custom_sid\":\"\",\"tv_archive\":" +
               QByteArray::number(index % 3 ? 0 : 1) + ",\"direct_source\":\"\",\"tv_archive_duration\":\"" +
               QByteArray::number(index % 3 ? 0 : 7) + "\"}";
    }
    if (shape.kind == QLatin1String("vod")) {
        const QByteArray year = QByteArray::number(1970 + index % 55);
        // poster paths as TMDB hands them out, and the title, year, TMDB id and trailer panels add;
        // on a closed port of this machine (what asks for them takes it as TMDB's picture host)
        QByteArray posterName;
        // A 64-bit generator seeded with the index; the unsigned overflow is intended and well
        // defined. Each step adds at most five base-36 characters from the top 24 bits, so the
        // name can overshoot 27 and is cut below. The first step shifts a small number down to 0,
        // so each name starts with "0".
        for (quint64 h = quint64(index) + 1; posterName.size() < 27; h = h * 6364136223846793005ULL + 1442695040888963407ULL)
            posterName += QByteArray::number(h >> 40, 36);
        const QByteArray poster = "http://127.0.0.1:9/t/p/w600_and_h900_bestv2/" + posterName.left(27) + ".jpg";
        // names carry the panel's language and quality tags; titles are longer than the live ones
        static const char *const tags[] = {"FR - ", "EN - ", "4K-NF - ", "MULTI - ", "|FR| ", "DE - "};
        // Entry 21 becomes "Fleuve Soleil 0 Étoile et la Océan"; its name adds the tag "MULTI - "
        // and the year 1991, which the title field leaves out.
        const QByteArray title = generatorTitle(index) + ' ' + generatorWords[(index / 7) % 16] + " et la " +
                                 generatorWords[(index / 3) % 16];
        // Poster, rating, TMDB id and trailer go missing at different intervals (7, 4, 5 and 3),
        // so readers meet many mixtures of gaps. Entry 0 lacks all four, and the next to do so is
        // 420.
        return "{\"num\":" + QByteArray::number(num) + ",\"name\":\"" + tags[index % 6] + title + " (" + year +
               ")\",\"title\":\"" + title + "\",\"year\":\"" + year +
               "\",\"stream_type\":\"movie\",\"stream_id\":" + generatorNumber(200000 + index, index) +
               ",\"stream_icon\":\"" + (index % 7 ? poster : QByteArray()) +
               "\",\"rating\":" + (index % 4 ? "\"" + QByteArray::number((index % 90) / 10.0, 'f', 1) + "\"" : QByteArray("\"\"")) +
               ",\"rating_5based\":" + QByteArray::number((index % 50) / 10.0, 'f', 1) + ",\"added\":" + added +
               ",\"is_adult\":\"0\"," + category + ",\"container_extension\":\"" + (index % 3 ? "mkv" : "mp4") +
               "\",\"custom_sid\":" + (index % 2 ? "null" : "\"\"") + ",\"direct_source\":\"\",\"tmdb\":\"" +
               (index % 5 ? QByteArray::number(10000 + index * 7) : QByteArray()) + "\",\"trailer\":\"" +
               (index % 3 ? "https://www.youtube.com/watch?v=" + QByteArray::number(quint64(index) * 40503ULL, 36) : QByteArray()) +
               "\"}";
    }
    // Any kind other than "live" and "vod" ends up here. The year's last two digits run from 10 to
    // 24, so they always fit behind the "20".
    return "{\"num\":" + QByteArray::number(num) + ",\"name\":\"" + generatorTitle(index) +
           "\",\"series_id\":" + generatorNumber(300000 + index, index) + ",\"cover\":\"http://images.example/s" +
           QByteArray::number(index) + ".jpg\",\"plot\":\"Une histoire de " + generatorWords[index % 16] +
           ".\",\"cast\":\"A. Actrice, B. Acteur\",\"director\":\"\",\"genre\":\"Drame\",\"releaseDate\":\"20" +
           QByteArray::number(10 + index % 15) + "-04-27\",\"last_modified\":" + added + ",\"rating\":\"" +
           QByteArray::number(index % 10) + "\",\"rating_5based\":" + QByteArray::number(index % 5) +
           ",\"backdrop_path\":[\"http://images.example/b" + QByteArray::number(index) +
           ".jpg\"],\"youtube_trailer\":\"\",\"episode_run_time\":\"52\"," + category + "}";
}

QJsonArray fakeCatalogCategories(const FakeCatalogShape &shape)
{
    QJsonArray out;
    for (int c = 0; c < shape.categories; ++c) {
        out.append(QJsonObject{{"category_id", QString::number(shape.firstCategoryId + c)},
                               {"category_name", QStringLiteral("Catégorie %1").arg(c + 1)},
                               {"parent_id", 0}});
    }
    return out;
}

QByteArray fakeCatalogAnswer(const FakeCatalogShape &shape, const QString &categoryId)
{
    QByteArray out = "[";
    bool first = true;
    // -1 stands for no filter. Text that is not a number becomes 0 and matches only a category
    // with id 0.
    const int wanted = categoryId.isEmpty() ? -1 : categoryId.trimmed().toInt();
    for (int i = 0; i < shape.count; ++i) {
        // Without a filter an XUI entry yields two rows, so 20 entries with several categories
        // make 22 rows (entries 0 and 10 twice). With a filter only the row of that category
        // remains.
        for (const std::optional<int> id : {std::optional<int>(fakeCatalogCategoryOf(shape, i)), fakeCatalogSecondCategoryOf(shape, i)}) {
            if (!id || (wanted >= 0 && *id != wanted))
                continue;
            if (!first)
                out += ',';
            first = false;
            out += fakeCatalogRecord(shape, i, *id);
        }
    }
    out += ']';
    return out;
}

std::function<std::optional<QByteArray>(qint64)> fakeCatalogWholePieces(const FakeCatalogShape &shape,
                                                                        qsizetype pieceBytes)
{
    struct State {
        int next{0};
        bool first{true};
        bool done{false};
    };
    // std::function copies its callable, so the position sits behind a shared pointer: copies
    // continue one another instead of starting over.
    auto state = std::make_shared<State>();
    return [shape, pieceBytes, state](qint64) -> std::optional<QByteArray> {
        if (state->done)
            return std::nullopt;
        QByteArray piece;
        if (state->next == 0 && state->first)
            piece += '[';
        // The size is checked between entries, so a piece can exceed pieceBytes by the rows of one
        // entry.
        while (piece.size() < pieceBytes && state->next < shape.count) {
            const int i = state->next++;
            for (const std::optional<int> id : {std::optional<int>(fakeCatalogCategoryOf(shape, i)), fakeCatalogSecondCategoryOf(shape, i)}) {
                if (!id)
                    continue;
                // The flag outlives the piece, so a comma also joins rows across a piece boundary.
                // Joined together, the pieces equal fakeCatalogAnswer() with an empty category.
                if (!std::exchange(state->first, false))
                    piece += ',';
                piece += fakeCatalogRecord(shape, i, *id);
            }
        }
        // Also true on the first call for an empty list, which then comes out as "[]" in a single
        // piece.
        if (state->next >= shape.count) {
            piece += ']';
            state->done = true;
        }
        return piece;
    };
}

namespace {

QByteArray guideTime(qint64 utcSeconds, int variant)
{
    // the same instant written with a positive, a negative or no offset
    static const int offsets[] = {120, -330, 0};
    const int offset = offsets[variant % 3];
    // The clock is shifted first and then printed as if it were UTC; the suffix undoes the shift
    // for the reader. 16:00 UTC becomes 18:00 with +0200, 10:30 with -0530, or stays 16:00 with no
    // suffix.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utcSeconds + offset * 60, QTimeZone::utc());
    QByteArray text = local.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (variant % 3 == 0)
        text += " +0200";
    else if (variant % 3 == 1)
        text += " -0530";
    return text;
}

QByteArray guideProgramme(const FakeGuideShape &shape, int channel, int p)
{
    const qint64 start = shape.firstStartUtc + qint64(p) * 3600;
    // Adding both indexes makes neighbouring programmes and channels differ in form. Start and
    // stop share v, so they carry the same offset and lie one hour apart.
    const int v = channel + p;
    const QByteArray ch = "c" + QByteArray::number(channel) + ".fr";
    QByteArray title = "Émission " + QByteArray::number(p) + " &amp; débat";
    // The remainder is taken of the programme's index: 50 marks programmes 0, 50 and 100 of each
    // channel. Zero or less turns this off, and the first test keeps the modulo from dividing by
    // zero.
    if (shape.footballEvery > 0 && p % shape.footballEvery == 0)
        title = "Football: Ligue " + QByteArray::number(p) + " &#8211; direct";
    QByteArray attrs;
    switch (v % 3) {
    case 0: attrs = "start=\"" + guideTime(start, v) + "\" stop=\"" + guideTime(start + 3600, v) + "\" channel=\"" + ch + "\""; break;
    case 1: attrs = "channel='" + ch + "' stop='" + guideTime(start + 3600, v) + "'\n  start='" + guideTime(start, v) + "'"; break;
    default: attrs = "stop = \"" + guideTime(start + 3600, v) + "\" channel=\"" + ch + "\" start=\"" + guideTime(start, v) + "\""; break;
    }
    // Inside CDATA the tags and the bare ampersand are legal XML, whereas the titles above need
    // entities.
    QByteArray desc = v % 4 == 0 ? "<![CDATA[Résumé <b>brut</b> & sans entités]]>" : "Résumé de l'émission " + QByteArray::number(p) + ".";
    return "<programme " + attrs + ">\n  <title lang=\"fr\">" + title + "</title>\n  <sub-title lang=\"fr\">Saison " +
           QByteArray::number(1 + p % 9) + ", épisode " + QByteArray::number(p) + "</sub-title>\n  <desc lang=\"fr\">" + desc +
           "</desc>\n  <category lang=\"fr\">Divertissement</category>\n</programme>\n";
}

} // namespace

std::function<std::optional<QByteArray>(qint64)> fakeGuidePieces(const FakeGuideShape &shape, bool gzip,
                                                                qsizetype pieceBytes)
{
    struct State {
        int channelHeads{0};
        int channel{0};
        int programme{0};
        bool headDone{false};
        bool tailDone{false};
        bool finished{false};
        std::unique_ptr<z_stream> zs;
        ~State()
        {
            // Frees zlib's internal memory when a reader gives up halfway; the unique_ptr releases
            // only the struct. After a full run the stream has already been ended and must not be
            // ended again.
            if (zs && !finished)
                deflateEnd(zs.get());
        }
    };
    auto state = std::make_shared<State>();
    if (gzip) {
        state->zs = std::make_unique<z_stream>();
        *state->zs = z_stream{};
        // Adding 16 to the window bits asks zlib for a gzip wrapper instead of its own; level 1
        // favours speed. The zeroed struct above selects the default allocators.
        deflateInit2(state->zs.get(), 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    }
    return [shape, gzip, pieceBytes, state](qint64) -> std::optional<QByteArray> {
        if (state->finished)
            return std::nullopt;
        QByteArray plain;
        if (!state->headDone) {
            plain += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
                     "<tv generator-info-name=\"Xtream Codes\">\n";
            state->headDone = true;
        }
        while (plain.size() < pieceBytes && state->channelHeads < shape.channels) {
            const QByteArray ch = "c" + QByteArray::number(state->channelHeads) + ".fr";
            plain += "<channel id=\"" + ch + "\"><display-name>Chaîne " + QByteArray::number(state->channelHeads) +
                     "</display-name><icon src=\"http://127.0.0.1:9/logos/" + ch + ".png\"/></channel>\n";
            ++state->channelHeads;
        }
        // Starts only once all channel elements are out: had the loop above stopped for size, this
        // condition would fail too. Channel and programme are kept in the state, so a piece may
        // end in the middle of a channel.
        while (plain.size() < pieceBytes && state->channel < shape.channels) {
            plain += guideProgramme(shape, state->channel, state->programme);
            if (++state->programme >= shape.programmesPerChannel) {
                state->programme = 0;
                ++state->channel;
            }
        }
        const bool last = state->channel >= shape.channels && state->channelHeads >= shape.channels;
        if (last && !state->tailDone) {
            plain += "</tv>\n";
            state->tailDone = true;
        }
        if (!gzip) {
            state->finished = last;
            return plain;
        }
        QByteArray out;
        z_stream *zs = state->zs.get();
        zs->next_in = reinterpret_cast<Bytef *>(plain.data());
        zs->avail_in = uInt(plain.size());
        char buffer[64 * 1024];
        int rc = Z_OK;
        // A full output buffer means more may be waiting, so deflate runs again. On the last piece
        // it must go on until Z_STREAM_END, or the gzip trailer would be lost.
        do {
            zs->next_out = reinterpret_cast<Bytef *>(buffer);
            zs->avail_out = sizeof(buffer);
            rc = deflate(zs, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof(buffer) - zs->avail_out));
        } while (zs->avail_out == 0 || (last && rc != Z_STREAM_END));
        if (last) {
            deflateEnd(zs);
            state->finished = true;
        }
        // May be empty before the end, since deflate can hold input back without giving output.
        // Only nullopt means that the guide is over.
        return out;
    };
}

QByteArray fakeGuide(const FakeGuideShape &shape)
{
    auto pieces = fakeGuidePieces(shape, false);
    QByteArray all;
    for (qint64 i = 0;; ++i) {
        auto piece = pieces(i);
        if (!piece)
            break;
        all += *piece;
    }
    return all;
}

} // namespace tavoro::fakes
