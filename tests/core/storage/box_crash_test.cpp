#include "box_crash_ops.h"
#include "core/storage/box_file.h"
#include "test_support.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

std::map<QString, QString> boxState(BoxFile &box)
{
    std::map<QString, QString> state;
    box.forEach([&](const BoxKey &k, const BoxValue &v) { state[k.toString()] = v.toText().value_or(QString()); });
    return state;
}

void applyTo(std::map<QString, QString> &state, qint64 i)
{
    if (boxcrash::isDeletion(i))
        state.erase(boxcrash::keyOf(i));
    else
        state[boxcrash::keyOf(i)] = boxcrash::valueOf(i);
}

} // namespace

TEST(BoxFileCrash, KilledWriterLosesNothingItAcknowledged)
{
    tavoro::testing::TempDir dir;
    QRandomGenerator random(20261216);
    qint64 next = 0;
    std::map<QString, QString> expected;
    int rounds = 0;
    int roundsWithWrites = 0;
    // At least 25 kills, and on until the writer has got far enough to compact many times: a slow
    // writer (a sanitizer build, a busy machine) gets more rounds, not a weaker check.
    for (; rounds < 25 || (next <= 2000 && rounds < 500); ++rounds) {
        QProcess writer;
        writer.start(QStringLiteral(BOX_CRASH_WRITER), QStringList{dir.path(), QStringLiteral("crash"), QString::number(next)});
        ASSERT_TRUE(writer.waitForStarted(5000));
        // Kill at a random point after the writer got going.
        ASSERT_TRUE(writer.waitForReadyRead(5000));
        QThread::msleep(random.bounded(0, 30));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(5000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "the writer stopped by itself";

        const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
        // The last chunk is empty or a half-written line; count only complete ones.
        qint64 acknowledged = next - 1;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            acknowledged = lines[i].toLongLong();
        if (acknowledged >= next)
            ++roundsWithWrites;

        for (qint64 i = next; i <= acknowledged; ++i)
            applyTo(expected, i);
        auto inFlight = expected;
        applyTo(inFlight, acknowledged + 1);

        auto box = BoxFile::open(dir.path(), QStringLiteral("crash"));
        const auto state = boxState(*box);
        const bool matchesAcknowledged = state == expected;
        const bool matchesInFlight = state == inFlight;
        ASSERT_TRUE(matchesAcknowledged || matchesInFlight)
            << "round " << rounds << ": state after reopen lost acknowledged writes (last ack " << acknowledged << ")";
        next = acknowledged + 1;
    }
    EXPECT_EQ(roundsWithWrites, rounds);
    EXPECT_GT(next, 2000) << "the writer should get far enough to compact many times";
}
