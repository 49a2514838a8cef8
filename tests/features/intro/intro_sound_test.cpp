#include "features/intro/intro_sound.h"
#include "test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <clocale>

using tavoro::IntroSound;

TEST(IntroSound, PlaysOnceAndLetsGoOfItsPlayer)
{
    // mpv_create() refuses a non-C numeric locale; no audio device here
    std::setlocale(LC_NUMERIC, "C");
    qputenv("TAVORO_AUDIO_OUTPUT", "null");
    IntroSound sound;
    QSignalSpy finished(&sound, &IntroSound::finished);
    sound.preload();
    ASSERT_TRUE(sound.opened());
    sound.preload();
    sound.play();
    EXPECT_TRUE(sound.playing());
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return !sound.opened(); }, std::chrono::seconds(5)));
    EXPECT_EQ(finished.count(), 1);
    sound.dispose();
    sound.play(); // a second start does not open another player
    EXPECT_FALSE(sound.opened());
}

TEST(IntroSound, AnUnplayedSoundIsReleasedOnDispose)
{
    std::setlocale(LC_NUMERIC, "C");
    qputenv("TAVORO_AUDIO_OUTPUT", "null");
    IntroSound sound;
    sound.preload();
    sound.dispose();
    sound.dispose();
    EXPECT_FALSE(sound.opened());
    EXPECT_FALSE(sound.playing());
}
