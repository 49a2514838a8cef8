/*
 * Builds small Matroska files from nested elements and checks what the header parser extracts:
 * document type, info, tracks, seek positions, content encodings and cues. Header parsing starts
 * at the EBML element, enters the segment and stops at the first cluster. Tracks stored later are
 * therefore reached through the seek position. Track lists and cues can also be parsed on their
 * own from a byte range. The expected values include the defaults that apply when an element is
 * absent.
 */
#include "core/relay/mkv_header.h"

#include "ebml_builder.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace tavoro::relay;
using namespace tavoro::relay::testing;
namespace id = tavoro::relay::mkv_id;

namespace {

QByteArray ebmlHead(const QByteArray &docType) { return el(id::ebml, stringEl(id::docType, docType)); }

QByteArray track(int number, int type, const QByteArray &codec, const QByteArray &extra = {})
{
    return el(id::trackEntry, uintEl(id::trackNumber, number) + uintEl(id::trackType, type) + stringEl(id::codecId, codec) + extra);
}

// The target is stored as its raw ID bytes, marker bits included, so it goes through ebmlId and
// not through uintEl.
QByteArray seek(std::int64_t target, std::int64_t position)
{
    return el(id::seek, el(id::seekId, ebmlId(target)) + uintEl(id::seekPosition, position));
}

} // namespace

TEST(MkvHeader, DocTypeDecidesMatroska)
{
    EXPECT_TRUE(looksLikeMatroska(ebmlHead("webm")));
    // The two padding NULs must not count as part of the name.
    EXPECT_TRUE(looksLikeMatroska(ebmlHead(QByteArray("matroska\0\0", 10))));
    EXPECT_FALSE(looksLikeMatroska(ebmlHead("mkv")));
    EXPECT_FALSE(looksLikeMatroska(el(id::ebml, {})));
    EXPECT_FALSE(looksLikeMatroska(hexBytes("000000")));
}

TEST(MkvHeader, EbmlOfUnknownSizeIsNotMatroska)
{
    // Caught by hand because the message is compared as well as the type. The doc type is right
    // here, so the refusal comes from the unknown size; in the second case an info element stands
    // where the segment should be.
    try {
        parseMkvHeader(unknownSizeEl(id::ebml, stringEl(id::docType, "matroska")));
        FAIL();
    } catch (const RelayFormatError &e) {
        EXPECT_STREQ(e.what(), "Not a Matroska file");
    }
    try {
        parseMkvHeader(ebmlHead("matroska") + el(id::info, {}));
        FAIL();
    } catch (const RelayFormatError &e) {
        EXPECT_STREQ(e.what(), "No Matroska segment");
    }
}

TEST(MkvHeader, ReadsInfoTracksAndSeekPositions)
{
    const QByteArray info = el(id::info, uintEl(id::timecodeScale, 1000000) + floatEl(id::duration, 95000.0));
    const QByteArray video = track(1, 1, "V_MPEG4/ISO/AVC",
                                   el(id::codecPrivate, hexBytes("0164001F")) + el(id::video, uintEl(id::pixelWidth, 1280) + uintEl(id::pixelHeight, 720)));
    const QByteArray audio = track(2, 2, "A_AAC", uintEl(id::flagDefault, 0));
    const QByteArray body = el(id::seekHead, seek(id::cues, 5000) + seek(id::tracks, 100)) + info
        + el(id::tracks, video + audio) + el(id::cluster, {});
    const QByteArray file = ebmlHead("matroska") + unknownSizeEl(id::segment, body);
    const MkvHeader h = parseMkvHeader(file);
    // The segment header is a four-byte ID plus one byte of unknown size, hence 5. Seek positions
    // are relative to this point and are kept as stored, without adding it.
    EXPECT_EQ(h.segmentDataStart, ebmlHead("matroska").size() + 5);
    EXPECT_EQ(h.cuesPosition, 5000);
    EXPECT_EQ(h.tracksPosition, 100);
    // Duration is counted in timecode units: 95000 * 1000000 ns is 95 s.
    EXPECT_EQ(h.durationNs(), 95000000000);
    ASSERT_EQ(h.tracks.size(), 2);
    EXPECT_EQ(h.tracks[0].codec(), MkvCodec::avc);
    EXPECT_EQ(h.tracks[0].pixelWidth, 1280);
    EXPECT_TRUE(h.tracks[0].isDefault);
    EXPECT_FALSE(h.tracks[1].isDefault);
    // The audio entry has no audio settings element, so the defaults of 8000 Hz and one channel
    // apply. In the same way the video track counts as default because it carries no default flag.
    EXPECT_EQ(h.tracks[1].samplingFrequency, 8000.0);
    EXPECT_EQ(h.tracks[1].channels, 1);
}

TEST(MkvHeader, TracksAfterTheFirstClusterAreLeftToTheSeekHead)
{
    const QByteArray body = el(id::seekHead, seek(id::tracks, 40)) + el(id::cluster, uintEl(id::timecode, 0))
        + el(id::tracks, track(1, 1, "V_MPEG4/ISO/AVC"));
    const MkvHeader h = parseMkvHeader(ebmlHead("matroska") + el(id::segment, body));
    // An empty list with a known position tells the caller that the tracks exist but must be
    // fetched separately.
    EXPECT_TRUE(h.tracks.isEmpty());
    EXPECT_EQ(h.tracksPosition, 40);
}

TEST(MkvHeader, FourByteDurationIsSinglePrecision)
{
    const QByteArray info = el(id::info, el(id::duration, hexBytes("46FA0000")));
    const MkvHeader h = parseMkvHeader(ebmlHead("webm") + el(id::segment, info));
    EXPECT_EQ(h.duration, 32000.0);
    // The info element has no timecode scale, so the default of one million nanoseconds, or 1 ms,
    // applies.
    EXPECT_EQ(h.timecodeScale, 1000000);
}

// A suffix after a slash does not change the codec for AC-3 and AAC, while a change of letter case
// does, and IDs without a match fall back to other.
TEST(MkvHeader, CodecIds)
{
    const std::pair<const char *, MkvCodec> cases[] = {
        {"V_MPEG4/ISO/AVC", MkvCodec::avc}, {"V_MPEGH/ISO/HEVC", MkvCodec::hevc}, {"A_AC3/BSID9", MkvCodec::ac3},
        {"A_EAC3", MkvCodec::eac3},          {"A_MPEG/L3", MkvCodec::mp3},         {"A_AAC", MkvCodec::aac},
        {"A_AAC/MPEG2/LC/SBR", MkvCodec::aac}, {"A_DTS", MkvCodec::other},          {"A_OPUS", MkvCodec::other},
        {"V_VP9", MkvCodec::other},          {"v_mpeg4/iso/avc", MkvCodec::other},
    };
    for (const auto &[codecId, codec] : cases)
        EXPECT_EQ(mkvCodecFor(QString::fromLatin1(codecId)), codec) << codecId;
}

TEST(MkvHeader, ContentEncodings)
{
    // Parses a track list holding one entry. value(0) gives a default track if nothing was parsed,
    // so a failure shows up in the checks and not as an index error.
    const auto tracksOf = [](const QByteArray &encodings) {
        const QByteArray data = track(1, 2, "A_AC3", el(id::contentEncodings, encodings));
        return parseMkvTracks(data, 0, data.size()).value(0);
    };
    // Algorithm 3 is header stripping: the settings hold bytes removed from the front of every
    // frame, so 0B77 is put back before 1234.
    const MkvTrack stripped = tracksOf(el(id::contentEncoding,
        el(id::contentCompression, uintEl(id::contentCompAlgo, 3) + el(id::contentCompSettings, hexBytes("0B77")))));
    EXPECT_EQ(stripped.restoreFrame(hexBytes("1234")), hexBytes("0B771234"));
    EXPECT_FALSE(stripped.unsupportedEncoding);

    // Encryption makes the track unsupported even though the compression beside it could be
    // undone.
    const MkvTrack encrypted = tracksOf(el(id::contentEncoding, el(id::contentEncryption, {})
                                                                   + el(id::contentCompression, uintEl(id::contentCompAlgo, 3))));
    EXPECT_TRUE(encrypted.unsupportedEncoding);
    const MkvTrack lzo = tracksOf(el(id::contentEncoding, el(id::contentCompression, uintEl(id::contentCompAlgo, 2))));
    EXPECT_TRUE(lzo.unsupportedEncoding);

    // An empty compression element still means zlib, because the algorithm defaults to 0.
    const MkvTrack zlib = tracksOf(el(id::contentEncoding, el(id::contentCompression, {})));
    ASSERT_TRUE(zlib.zlibCompressed);
    const QByteArray frame(5000, 'a');
    uLongf packedSize = compressBound(frame.size());
    QByteArray packed(qsizetype(packedSize), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize, reinterpret_cast<const Bytef *>(frame.constData()), frame.size());
    // compressBound gives an upper limit, and compress writes the real length back to packedSize.
    // Without the resize the frame would end in unused zero bytes.
    packed.resize(qsizetype(packedSize));
    EXPECT_EQ(zlib.restoreFrame(packed), frame);
    // A stream cut in half has to throw and not return the part that could be unpacked.
    EXPECT_THROW(zlib.restoreFrame(packed.left(packed.size() / 2)), RelayFormatError);
    EXPECT_THROW(zlib.restoreFrame("not zlib"), RelayFormatError);
}

TEST(MkvHeader, CuesOfOneTrackSortedByTime)
{
    const auto point = [](int time, const QByteArray &positions) { return el(id::cuePoint, uintEl(id::cueTime, time) + positions); };
    const auto pos = [](int trackNo, int cluster) {
        return el(id::cueTrackPositions, uintEl(id::cueTrack, trackNo) + uintEl(id::cueClusterPosition, cluster));
    };
    // The points are out of order on purpose. Track 2 and the point without a track number are
    // dropped, and of the two positions at 5000 the last one wins.
    const QByteArray cues = point(4000, pos(1, 400)) + point(2000, pos(1, 200)) + point(3000, pos(2, 300))
        + point(5000, pos(1, 500) + pos(1, 550)) + point(6000, el(id::cueTrackPositions, uintEl(id::cueClusterPosition, 600)));
    const QList<MkvCuePoint> points = parseMkvCues(cues, 0, cues.size(), 48, 1000000, 1);
    // Times are scaled to nanoseconds and positions shifted by the segment start of 48: 2000
    // becomes 2000000000, 200 becomes 248 and 550 becomes 598.
    const QList<MkvCuePoint> expected{{2000000000, 248}, {4000000000, 448}, {5000000000, 598}};
    EXPECT_EQ(points, expected);
}
