/*
 * Builds fragmented MP4 segments by nesting boxes from the innermost outwards. The initialisation
 * segment describes the tracks with empty sample tables, and each media segment carries its own
 * sample table and data. A media segment builds its moof twice, because the data offsets stored in
 * it depend on its own size. Track IDs tie the runs to the tracks of the initialisation segment,
 * so both must use the same ones.
 */
#include "core/relay/fmp4_writer.h"

#include "core/relay/mp4_boxes.h"
#include "core/relay/relay_bytes.h"

namespace tavoro::relay {

namespace {

QByteArray matrix()
{
    // The identity transform: 1.0 is 0x00010000 in 16.16 fixed point, but 0x40000000 in the last
    // entry, which is 2.30.
    return u32(0x00010000) + u32(0) + u32(0) + u32(0) + u32(0x00010000) + u32(0) + u32(0) + u32(0) + u32(0x40000000);
}

QByteArray trak(const Fmp4Track &t)
{
    // Width and height are 16.16 fixed point, so 1920 is stored as 0x07800000.
    const QByteArray tkhd = mp4FullBox("tkhd", 0, 3, {u32(0), u32(0), u32(t.trackId), u32(0), u32(0), zeroBytes(8), u16(0), u16(0),
                                                      u16(t.isVideo ? 0 : 0x0100), u16(0), matrix(), u32(t.width * 65536),
                                                      u32(t.height * 65536)});
    const QByteArray mdhd = mp4FullBox("mdhd", 0, 0, {u32(0), u32(0), u32(t.timescale), u32(0), u16(0x55C4), u16(0)});
    const QByteArray hdlr = mp4FullBox("hdlr", 0, 0, {u32(0), QByteArray(t.isVideo ? "vide" : "soun"), zeroBytes(12),
                                                      QByteArray(t.isVideo ? "Video" : "Audio") + zeroBytes(1)});
    const QByteArray mediaHeader = t.isVideo ? mp4FullBox("vmhd", 0, 1, {zeroBytes(8)}) : mp4FullBox("smhd", 0, 0, {u16(0), u16(0)});
    const QByteArray dinf = mp4Box("dinf", {mp4FullBox("dref", 0, 0, {u32(1), mp4FullBox("url ", 0, 1, {})})});
    // The entry counts are zero because the samples are listed in each fragment's trun; only stsd
    // has content.
    const QByteArray stbl = mp4Box("stbl", {mp4FullBox("stsd", 0, 0, {u32(1), t.sampleEntry}), mp4FullBox("stts", 0, 0, {u32(0)}),
                                            mp4FullBox("stsc", 0, 0, {u32(0)}), mp4FullBox("stsz", 0, 0, {u32(0), u32(0)}),
                                            mp4FullBox("stco", 0, 0, {u32(0)})});
    const QByteArray minf = mp4Box("minf", {mediaHeader, dinf, stbl});
    return mp4Box("trak", {tkhd, mp4Box("mdia", {mdhd, hdlr, minf})});
}

// Takes one offset per run, at the same index, so both lists must have the same length.
QByteArray moof(std::int64_t sequence, const QList<Fmp4Run> &runs, const QList<std::int64_t> &offsets)
{
    QByteArrayList parts{mp4FullBox("mfhd", 0, 0, {u32(sequence)})};
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const Fmp4Run &run = runs[r];
        const bool video = run.track.isVideo;
        QByteArray table;
        table.reserve(run.samples.size() * (video ? 16 : 8));
        for (const Fmp4Sample &s : run.samples) {
            table += u32(s.duration);
            table += u32(s.data.size());
            if (video) {
                // The first value marks a sync sample that depends on no other, the second a
                // non-sync sample that depends on others.
                table += u32(s.keyframe ? 0x02000000 : 0x01010000);
                table += u32(s.compositionOffset);
            }
        }
        // The flags must name exactly the fields written above: offset, duration and size for
        // audio, plus sample flags and composition offset for video. Version 1 makes the
        // composition offsets signed.
        const QByteArray trun = mp4FullBox("trun", video ? 1 : 0, video ? 0x000F01 : 0x000301,
                                           {u32(run.samples.size()), u32(offsets[r]), table});
        // The tfhd flag makes data offsets count from the first byte of the moof. Version 1 of
        // tfdt holds a 64-bit decode time.
        parts += mp4Box("traf", {mp4FullBox("tfhd", 0, 0x020000, {u32(run.track.trackId)}),
                                 mp4FullBox("tfdt", 1, 0, {u64(run.baseDecodeTime)}), trun});
    }
    return mp4Box("moof", parts);
}

} // namespace

QByteArray fmp4InitSegment(const QList<Fmp4Track> &tracks)
{
    const QByteArray ftyp = mp4Box("ftyp", {QByteArray("iso6"), u32(0), QByteArray("iso6"), QByteArray("iso5"), QByteArray("mp41")});
    QByteArrayList moov{mp4FullBox("mvhd", 0, 0, {u32(0), u32(0), u32(1000), u32(0), u32(0x00010000), u16(0x0100), zeroBytes(10),
                                                  matrix(), zeroBytes(24), u32(tracks.size() + 1)})};
    QByteArrayList trex;
    for (const Fmp4Track &t : tracks) {
        moov += trak(t);
        // The last field is the default sample flags. Audio runs write no flags of their own, so
        // this default marks their samples as sync samples.
        trex += mp4Box("trex", {zeroBytes(4), u32(t.trackId), u32(1), u32(0), u32(0), u32(t.isVideo ? 0x01010000 : 0x02000000)});
    }
    moov += mp4Box("mvex", trex);
    return ftyp + mp4Box("moov", moov);
}

QByteArray fmp4MediaSegment(std::int64_t sequenceNumber, const QList<Fmp4Run> &runs)
{
    // The first pass uses zeros only to measure the moof. Offsets have a fixed width, so the
    // second pass has the same size.
    QList<std::int64_t> offsets(runs.size(), 0);
    const qsizetype moofSize = moof(sequenceNumber, runs, offsets).size();
    // Skips the 8-byte mdat header. With a 200-byte moof the first run starts at 208, and if it
    // holds 1000 bytes the second starts at 1208.
    std::int64_t offset = moofSize + 8;
    std::int64_t dataBytes = 0;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        offsets[r] = offset;
        std::int64_t runBytes = 0;
        for (const Fmp4Sample &s : runs[r].samples)
            runBytes += s.data.size();
        offset += runBytes;
        dataBytes += runBytes;
    }
    QByteArray out = moof(sequenceNumber, runs, offsets);
    out.reserve(out.size() + 8 + dataBytes);
    // The box size counts its own 8-byte header.
    out += u32(8 + dataBytes);
    out += "mdat";
    // The data must follow the order in which the offsets were summed, or the runs would point at
    // each other's samples.
    for (const Fmp4Run &run : runs)
        for (const Fmp4Sample &s : run.samples)
            out += s.data;
    return out;
}

} // namespace tavoro::relay
