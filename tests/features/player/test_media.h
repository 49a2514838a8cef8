// Small media files made with ffmpeg at test time (nothing is checked in).
#pragma once

#include <QString>

#include <optional>

namespace tavoro::testing {

class TestMedia {
public:
    // Shared by the tests of one process; files live in a temporary folder.
    static TestMedia &instance();
    static bool ffmpegAvailable();

    // 2 s, 320x240, English "Commentary" and "Main" audio, an English forced subtitle
    // and a plain French one.
    // Long by default so that a loaded machine cannot reach the end before the tracks are chosen.
    std::optional<QString> tracksMkv(int seconds = 30);
    // 1 s of 10-bit HEVC tagged BT.2020 / PQ.
    std::optional<QString> hdrClip();
    // 1 s of 8-bit H.264, BT.709.
    std::optional<QString> sdrClip();
    // 3 s, 320x240 with audio; bright colours for picture checks.
    std::optional<QString> playClip();
    // 30 s, 160x120 with audio: for a test that acts while the file plays, so a slow machine
    // cannot reach its end first.
    std::optional<QString> longPlayClip();
    // 3 s of AAC in MPEG-TS with no video track, as a radio channel sends it.
    std::optional<QString> radioClip();
    // Matroska with one subtitle track and nothing else: nothing in it can be played.
    std::optional<QString> subtitlesOnlyMkv();

private:
    std::optional<QString> make(const QString &name, const QStringList &args);
    QString m_dir;
};

// Sets "ao" "null" for every engine created by the tests.
void useSilentAudio();
// Every engine created afterwards finds no sound output it can open, on any machine (an ALSA
// device that does not exist), as on a machine without a sound card.
void useFailingAudioOutput();

} // namespace tavoro::testing
