// What the app library loads with it at start and what it leaves to later: the web engine comes
// with the trailer's QML import and libmpv with the first playback or its warm-up after the first
// frame, never with the dynamic linker (each costs a noticeable part of a cold start).
#include <gtest/gtest.h>

#include <QFile>

namespace {

QByteArray processMaps()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// read before main(): what the dynamic linker loaded with the program, before any test ran
const QByteArray mapsAtStart = processMaps();

bool mapped(const char *library)
{
    return mapsAtStart.contains(library);
}

} // namespace

TEST(AppStartLibraries, NeitherTheWebEngineNorLibmpvComeWithTheAppLibrary)
{
    ASSERT_TRUE(mapped("/libtavoro-tv.so"));
    EXPECT_FALSE(mapped("libQt6WebEngineCore.so"));
    EXPECT_FALSE(mapped("libQt6WebEngineQuick.so"));
    EXPECT_FALSE(mapped("/libmpv.so"));
}
