#include "core/storage/box_codec.h"
#include "core/storage/box_errors.h"
#include "core/storage/box_file.h"
#include "core/storage/credential_adapter.h"
#include "test_support.h"
#include "case_names.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <limits>
#include <sys/resource.h>

using namespace tavoro;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray frameOf(const BoxKey &key, const BoxValue *value)
{
    QByteArray out;
    encodeBoxFrame(out, key, value);
    return out;
}

class BoxFileTest : public ::testing::Test {
protected:
    void SetUp() override { credentialrecord::registerAdapter(); }
    std::unique_ptr<BoxFile> open(const QString &name = QStringLiteral("test")) { return BoxFile::open(dir.path(), name); }
    QString dataPath(const QString &name = QStringLiteral("test")) const { return BoxFile::dataFilePath(dir.path(), name); }

    tavoro::testing::TempDir dir;
};

} // namespace

struct FrameBytesCase {
    const char *name;
    BoxKey key;
    std::optional<BoxValue> value;
    const char *hex;
};

TEST_F(BoxFileTest, FramesAreWrittenByteForByte)
{
    Credential cred;
    cred.serverUrl = QStringLiteral("http://h");
    cred.username = QStringLiteral("u");
    cred.port = 8080;
    const std::vector<FrameBytesCase> cases = {
        {"whole number", "a", BoxValue(1), "1400000001016101000000000000f03f6e1d020f"},
        {"deletion", "a", std::nullopt, "0b0000000101613c8107bd"},
        {"number key, text", BoxKey(quint32(7)), BoxValue(QStringLiteral("hé")), "150000000007000000040300000068c3a9fd7c33e2"},
        {"map", "m", BoxValue::map({{BoxValue("x"), BoxValue(true)}}), "1800000001016d0b0100000004010000007803012effe506"},
        {"text list", "l", BoxValue::textList({QStringLiteral("p"), QString()}),
         "1900000001016c0902000000010000007000000000dd556ebe"},
        {"mixed list", "x", BoxValue::list({BoxValue(2), BoxValue()}), "1a0000000101780a020000000100000000000000400055d896cb"},
        {"real number", "d", BoxValue(0.5), "1400000001016402000000000000e03fbef8649a"},
        {"text key opening with U+FEFF", BoxKey(QString(QChar(0xFEFF)) + "k"), BoxValue(), "0f0000000104efbbbf6b005c9e65ed"},
        {"text value opening with U+FEFF", "v", BoxValue(QString(QChar(0xFEFF))), "130000000101760403000000efbbbfe4a2ca64"},
        {"credential record", "active", BoxValue::record(cred),
         "3b00000001066163746976652006000408000000687474703a2f2f68010401000000750204000000000301000000000090bf4004000500b8bc"
         "212a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frameOf(c.key, c.value ? &*c.value : nullptr).toHex(), QByteArray(c.hex));
    }
}

TEST_F(BoxFileTest, FramesReadBackByteForByte)
{
    struct Case {
        const char *name;
        BoxKey key;
        BoxValue value;
        QByteArray hex;
    };
    const QString bom(QChar(0xFEFF));
    const std::vector<Case> cases = {
        {"text key opening with U+FEFF", BoxKey(bom + "k"), BoxValue(), "0f0000000104efbbbf6b005c9e65ed"},
        {"text value of U+FEFF only", "v", BoxValue(bom), "130000000101760403000000efbbbfe4a2ca64"},
        {"map key opening with U+FEFF", "m", BoxValue::map({{BoxValue(bom + "x"), BoxValue(1)}}),
         "220000000101 6d 0b01000000 0404000000efbbbf78 01000000000000f03f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray frame = QByteArray::fromHex(c.hex);
        if (frame.size() + 4 == int(qFromLittleEndian<quint32>(frame.constData()))) {
            const quint32 crc = boxCrc32(frame.constData(), frame.size());
            frame.append(reinterpret_cast<const char *>(&crc), 4);
        }
        writeAll(dataPath(), frame);
        auto box = open();
        ASSERT_EQ(box->keys(), std::vector<BoxKey>{c.key});
        EXPECT_EQ(box->get(c.key), c.value);
    }
}

TEST_F(BoxFileTest, KeysOpeningWithByteOrderMarkStayApartAfterReopen)
{
    const QString marked = QString(QChar(0xFEFF)) + "id";
    {
        auto box = open();
        box->put(marked, BoxValue(1));
        box->put("id", BoxValue(2));
    }
    auto box = open();
    EXPECT_EQ(box->length(), 2);
    EXPECT_EQ(box->get(marked), std::optional<BoxValue>(BoxValue(1)));
    EXPECT_EQ(box->get("id"), std::optional<BoxValue>(BoxValue(2)));
}

TEST_F(BoxFileTest, EveryValueKindSurvivesReopen)
{
    const std::vector<std::pair<QString, BoxValue>> values = {
        {"null", BoxValue()},
        {"int", BoxValue(qint64(-42))},
        {"double", BoxValue(3.25)},
        {"bool", BoxValue(false)},
        {"text", BoxValue(QStringLiteral("Grüße 🎬"))},
        {"bytes", BoxValue::bytes(QByteArray("\x00\x01\xff", 3))},
        {"ints", BoxValue::intList({1, -2, 3})},
        {"doubles", BoxValue::doubleList({0.5, -1.25})},
        {"bools", BoxValue::boolList({true, false})},
        {"texts", BoxValue::textList({QStringLiteral("a"), QStringLiteral("ü")})},
        {"mixed", BoxValue::list({BoxValue(1), BoxValue("two"), BoxValue(), BoxValue::list({BoxValue(true)})})},
        {"map", BoxValue::map({{BoxValue("position"), BoxValue(12)}, {BoxValue(3), BoxValue::textList({"x"})}})},
    };
    {
        auto box = open();
        for (const auto &[key, value] : values)
            box->put(key, value);
    }
    auto box = open();
    ASSERT_EQ(box->length(), qsizetype(values.size()));
    for (const auto &[key, value] : values) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(box->get(key).has_value());
        EXPECT_EQ(*box->get(key), value);
    }
}

TEST_F(BoxFileTest, LargeWholeNumberReadsBackAsNearestDouble)
{
    const qint64 twoTo53 = qint64(1) << 53;
    open()->put("n", BoxValue(twoTo53 + 1));
    EXPECT_EQ(open()->get("n")->toInt(), twoTo53);
}

TEST(BoxValue, WholeNumberBeyondAnIntegerIsNone)
{
    EXPECT_EQ(BoxValue(1e300).toWholeNumber(), std::nullopt);
    EXPECT_EQ(BoxValue(-9.3e18).toWholeNumber(), std::nullopt);
    EXPECT_EQ(BoxValue(std::numeric_limits<double>::quiet_NaN()).toWholeNumber(), std::nullopt);
    EXPECT_EQ(BoxValue(-7.9).toWholeNumber(), -7);
    EXPECT_EQ(BoxValue(QStringLiteral(" 12 ")).toWholeNumber(), 12);
}

TEST_F(BoxFileTest, TextKeyOf255BytesRoundTripsAndLongerIsRefused)
{
    const QString key255 = QString(85, QChar(0x20AC)); // three UTF-8 bytes each
    ASSERT_EQ(key255.toUtf8().size(), 255);
    {
        auto box = open();
        box->put(key255, BoxValue(1));
        const qint64 size = box->fileSize();
        EXPECT_THROW(box->put(key255 + QLatin1Char('x'), BoxValue(2)), BoxError);
        EXPECT_EQ(box->fileSize(), size);
        EXPECT_EQ(box->length(), 1);
    }
    EXPECT_EQ(open()->get(key255), std::optional<BoxValue>(BoxValue(1)));
}

TEST_F(BoxFileTest, TextKeyWithALoneSurrogateIsRefused)
{
    auto box = open();
    const QString pair = QString::fromUtf16(u"\U0001F3AC");
    for (const QString &key : {QString(QChar(0xD800)) + "k", "k" + QString(QChar(0xDC00)), pair.right(1) + pair.left(1)}) {
        EXPECT_THROW(box->put(key, BoxValue(1)), BoxError);
        EXPECT_THROW(box->putAll({{"fine", BoxValue(1)}, {key, BoxValue(1)}}), BoxError);
    }
    EXPECT_EQ(box->fileSize(), 0);
    EXPECT_EQ(box->length(), 0);
    box->put(pair, BoxValue(1));
    box.reset();
    EXPECT_TRUE(open()->contains(pair));
}

TEST_F(BoxFileTest, AddAfterTheLastWholeNumberKeyFails)
{
    auto box = open();
    box->put(BoxKey(quint32(0)), BoxValue("first"));
    box->put(BoxKey(quint32(4294967295u)), BoxValue("last"));
    const qint64 size = box->fileSize();
    EXPECT_THROW(box->add(BoxValue("more")), BoxError);
    EXPECT_EQ(box->fileSize(), size);
    box.reset();
    box = open();
    EXPECT_THROW(box->add(BoxValue("more")), BoxError);
    EXPECT_EQ(box->get(BoxKey(quint32(0))), std::optional<BoxValue>(BoxValue("first")));
}

namespace {

BoxValue nestedList(int depth)
{
    BoxValue v(1);
    for (int i = 0; i < depth; ++i)
        v = BoxValue::list({v});
    return v;
}

} // namespace

TEST_F(BoxFileTest, ValuesNestedBeyondTheBoundAreRefusedAndWriteNothing)
{
    auto box = open();
    const BoxValue deepest = nestedList(boxformat::kMaxValueDepth);
    box->put("deepest", deepest);
    const qint64 size = box->fileSize();
    const BoxValue tooDeep = BoxValue::map({{BoxValue("x"), nestedList(boxformat::kMaxValueDepth)}});
    EXPECT_THROW(box->put("deep", tooDeep), BoxError);
    EXPECT_THROW(box->putAll({{"a", BoxValue(1)}, {"deep", tooDeep}}), BoxError);
    EXPECT_EQ(box->fileSize(), size);
    EXPECT_FALSE(box->contains("a"));
    box.reset();
    EXPECT_EQ(open()->get("deepest"), std::optional<BoxValue>(deepest));
}

TEST_F(BoxFileTest, KeysAreOrderedNumbersFirstThenTextByCodeUnit)
{
    auto box = open();
    box->put("b", BoxValue(1));
    box->put(BoxKey(quint32(10)), BoxValue(1));
    box->put("B", BoxValue(1));
    box->put(BoxKey(quint32(2)), BoxValue(1));
    box->put("a", BoxValue(1));
    std::vector<QString> order;
    for (const auto &k : box->keys())
        order.push_back(k.toString());
    EXPECT_EQ(order, (std::vector<QString>{"2", "10", "B", "a", "b"}));
    EXPECT_EQ(box->add(BoxValue(5)), 11u);
}

TEST_F(BoxFileTest, DeletingAnAbsentKeyAppendsNothing)
{
    auto box = open();
    box->put("a", BoxValue(1));
    const qint64 size = box->fileSize();
    box->remove("missing");
    box->removeAll({"missing", "other"});
    EXPECT_EQ(box->fileSize(), size);
    EXPECT_EQ(readAll(dataPath()).size(), size);
    box->remove("a");
    EXPECT_GT(box->fileSize(), size);
    EXPECT_FALSE(box->contains("a"));
}

struct DamageCase {
    const char *name;
    // Changes the file holding three frames (a, b, c) starting at the given frame offsets.
    std::function<void(QByteArray &, const std::vector<qint64> &)> damage;
    std::vector<QString> survivors;
    int survivingFrames;
};

class BoxDamage : public BoxFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(BoxDamage, DamagedTailIsCutAtLastSoundFrame)
{
    std::vector<qint64> offsets;
    {
        auto box = open();
        for (const char *key : {"a", "b", "c"}) {
            offsets.push_back(box->fileSize());
            box->put(key, BoxValue(QStringLiteral("value-") + key));
        }
        offsets.push_back(box->fileSize());
    }
    QByteArray bytes = readAll(dataPath());
    GetParam().damage(bytes, offsets);
    writeAll(dataPath(), bytes);

    auto box = open();
    std::vector<QString> keys;
    for (const auto &k : box->keys())
        keys.push_back(k.toString());
    EXPECT_EQ(keys, GetParam().survivors);
    EXPECT_EQ(box->fileSize(), offsets[GetParam().survivingFrames]);
    EXPECT_EQ(QFileInfo(dataPath()).size(), offsets[GetParam().survivingFrames]);
    EXPECT_EQ(box->droppedTailBytes(), bytes.size() - offsets[GetParam().survivingFrames]);
    // Writing goes on right after the last sound frame.
    box->put("d", BoxValue(1));
    box.reset();
    EXPECT_TRUE(open()->contains("d"));
}

INSTANTIATE_TEST_SUITE_P(
    BoxFile, BoxDamage,
    ::testing::Values(
        DamageCase{"TornLastFrame", [](QByteArray &b, const auto &o) { b.truncate(o[2] + 7); }, {"a", "b"}, 2},
        DamageCase{"FlippedValueByte", [](QByteArray &b, const auto &o) { b[o[1] + 10] = char(b[o[1] + 10] ^ 0x01); }, {"a"}, 1},
        DamageCase{"LengthFieldOfFour",
                   [](QByteArray &b, const auto &o) {
                       b[o[1]] = 4;
                       b[o[1] + 1] = b[o[1] + 2] = b[o[1] + 3] = 0;
                   },
                   {"a"},
                   1},
        DamageCase{"LengthBeyondEnd", [](QByteArray &b, const auto &o) { b[o[2] + 3] = 0x7f; }, {"a", "b"}, 2},
        DamageCase{"ThreeStrayBytes", [](QByteArray &b, const auto &) { b.append("\x01\x02\x03", 3); }, {"a", "b", "c"}, 3}),
    [](const auto &info) { return std::string(info.param.name); });

struct CompactionCase {
    int liveKeys;
    int obsolete;
    bool compacts;
};

class BoxCompaction : public BoxFileTest, public ::testing::WithParamInterface<CompactionCase> {};

TEST_P(BoxCompaction, CompactsOnlyAboveSixtyAndFifteenPercentOfLiveKeys)
{
    const auto c = GetParam();
    auto box = open();
    std::vector<std::pair<BoxKey, BoxValue>> initial;
    for (int i = 0; i < c.liveKeys; ++i)
        initial.emplace_back(QStringLiteral("key%1").arg(i), BoxValue(i));
    box->putAll(initial);
    ASSERT_EQ(box->obsoleteEntries(), 0);
    for (int i = 0; i < c.obsolete - 1; ++i)
        box->put(QStringLiteral("key%1").arg(i), BoxValue(-i));
    ASSERT_EQ(box->obsoleteEntries(), c.obsolete - 1);
    const qint64 before = box->fileSize();
    box->put(QStringLiteral("key%1").arg(c.obsolete - 1), BoxValue(-1));
    EXPECT_EQ(box->obsoleteEntries() == 0, c.compacts);
    if (c.compacts) {
        EXPECT_LT(box->fileSize(), before);
        EXPECT_EQ(QFileInfo(dataPath()).size(), box->fileSize());
    } else {
        EXPECT_EQ(box->obsoleteEntries(), c.obsolete);
    }
    box.reset();
    auto reopened = open();
    ASSERT_EQ(reopened->length(), c.liveKeys);
    EXPECT_EQ(reopened->get("key1")->toInt(), c.obsolete > 2 ? -1 : 1);
    EXPECT_FALSE(QFileInfo::exists(BoxFile::compactionFilePath(dir.path(), "test")));
}

INSTANTIATE_TEST_SUITE_P(BoxFile, BoxCompaction,
                         ::testing::Values(CompactionCase{400, 61, true}, CompactionCase{500, 61, false},
                                           CompactionCase{400, 60, false}, CompactionCase{100, 61, true}),
    ::tavoro::testing::namedBy([](const CompactionCase &c) { return std::to_string(c.liveKeys) + " live " + std::to_string(c.obsolete) + " obsolete"; }));

TEST_F(BoxFileTest, CompactionKeepsFramesInOffsetOrderAndReadable)
{
    auto box = open();
    for (int round = 0; round < 5; ++round)
        for (int i = 0; i < 100; ++i)
            box->put(QStringLiteral("k%1").arg(i), BoxValue(round * 1000 + i));
    box->compact();
    qint64 expected = 0;
    for (int i = 0; i < 100; ++i) {
        BoxValue v(4000 + i);
        expected += frameOf(QStringLiteral("k%1").arg(i), &v).size();
    }
    EXPECT_EQ(box->fileSize(), expected);
    EXPECT_EQ(box->obsoleteEntries(), 0);
    box->put("after", BoxValue(1));
    box.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->length(), 101);
    EXPECT_EQ(reopened->get("k42")->toInt(), 4042);
}

TEST_F(BoxFileTest, CompactionFileBesideDataFileIsDiscardedAndAloneIsRestored)
{
    open()->put("data", BoxValue(1));
    {
        BoxValue two(2);
        writeAll(BoxFile::compactionFilePath(dir.path(), "test"), frameOf("compacted", &two));
    }
    {
        auto box = open();
        EXPECT_TRUE(box->contains("data"));
        EXPECT_FALSE(box->contains("compacted"));
    }
    EXPECT_FALSE(QFileInfo::exists(BoxFile::compactionFilePath(dir.path(), "test")));

    QFile::remove(dataPath());
    BoxValue two(2);
    writeAll(BoxFile::compactionFilePath(dir.path(), "test"), frameOf("compacted", &two));
    auto box = open();
    EXPECT_TRUE(box->contains("compacted"));
    EXPECT_TRUE(QFileInfo::exists(dataPath()));
    EXPECT_FALSE(QFileInfo::exists(BoxFile::compactionFilePath(dir.path(), "test")));
}

struct UnreadableCase {
    const char *name;
    QByteArray frameBody; // key and value; length and CRC are added
    bool storeError;      // BoxError rather than BoxDecodeError
};

class BoxUnreadable : public BoxFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(BoxUnreadable, SoundFrameThatCannotBeDecodedFailsOpenAndReleasesLock)
{
    QByteArray body = GetParam().frameBody;
    QByteArray frame(4, '\0');
    frame += body;
    const quint32 length = quint32(frame.size() + 4);
    qToLittleEndian(length, frame.data());
    const quint32 crc = boxCrc32(frame.constData(), frame.size());
    frame.append(reinterpret_cast<const char *>(&crc), 4);
    BoxValue one(1);
    writeAll(dataPath(), frameOf("good", &one) + frame);

    if (GetParam().storeError)
        EXPECT_THROW(open(), BoxError);
    else
        EXPECT_THROW(open(), BoxDecodeError);
    EXPECT_FALSE(QFileInfo::exists(BoxFile::lockFilePath(dir.path(), "test")));
    EXPECT_EQ(readAll(dataPath()).size(), frameOf("good", &one).size() + frame.size()) << "the file is not repaired";
}

INSTANTIATE_TEST_SUITE_P(
    BoxFile, BoxUnreadable,
    ::testing::Values(UnreadableCase{"UnknownKeyKind", QByteArray("\x02\x01x\x00", 4), true},
                      UnreadableCase{"UnknownTypeByte", QByteArray("\x01\x01x\x0d", 4), true},
                      UnreadableCase{"UnknownRecordType", QByteArray("\x01\x01x\x29", 4), true},
                      UnreadableCase{"InvalidUtf8Text", QByteArray("\x01\x01x\x04\x02\x00\x00\x00\xc3\x28", 10), false},
                      UnreadableCase{"ValueRunsPastFrame", QByteArray("\x01\x01x\x04\x09\x00\x00\x00" "ab", 10), false},
                      UnreadableCase{"CredentialWithoutUsername",
                                     QByteArray("\x01\x01x\x20\x01\x00\x04\x01\x00\x00\x00h", 12), false},
                      UnreadableCase{"BytesLeftAfterTheValue", QByteArray("\x01\x01x\x03\x01\x00", 6), false},
                      UnreadableCase{"BytesLeftAfterARecord",
                                     QByteArray("\x01\x01x\x20\x03\x00\x04\x01\x00\x00\x00h\x01\x04\x00\x00\x00\x00"
                                                "\x02\x04\x00\x00\x00\x00\x07", 25),
                                     false},
                      UnreadableCase{"DeepValueThatRunsOut",
                                     QByteArray("\x01\x01x", 3) + QByteArray("\x0a\x01\x00\x00\x00", 5).repeated(512),
                                     false}),
    [](const auto &info) { return std::string(info.param.name); });

// A list holding a list... `levels` deep, in the frame layout: key "x", then the value.
QByteArray nestedFrame(const char *key, int levels)
{
    QByteArray body("\x01", 1);
    body += char(std::strlen(key));
    body += key;
    body += QByteArray("\x0a\x01\x00\x00\x00", 5).repeated(levels) + QByteArray(1, '\0');
    QByteArray frame(4, '\0');
    frame += body;
    qToLittleEndian(quint32(frame.size() + 4), frame.data());
    const quint32 crc = boxCrc32(frame.constData(), frame.size());
    frame.append(reinterpret_cast<const char *>(&crc), 4);
    return frame;
}

// Only a writer other than ours nests a value that deeply; that entry alone is lost.
TEST_F(BoxFileTest, EntryNestedTooDeeplyIsSkippedAndCountedAndTheRestKept)
{
    BoxValue one(1);
    BoxValue two(2);
    BoxValue old(QStringLiteral("old"));
    const QByteArray bytes = frameOf("a", &one) + frameOf("x", &old) + nestedFrame("x", 18000) + nestedFrame("y", 513)
                             + nestedFrame("z", 511) + frameOf("b", &two);
    writeAll(dataPath(), bytes);
    {
        auto box = open();
        EXPECT_EQ(box->skippedEntries(), 2);
        EXPECT_EQ(box->droppedTailBytes(), 0);
        EXPECT_EQ(box->fileSize(), bytes.size());
        EXPECT_EQ(box->get("a")->toInt(), 1);
        EXPECT_EQ(box->get("b")->toInt(), 2);
        EXPECT_TRUE(box->contains("z")) << "511 levels are within the bound";
        // the newest write of "x" is the one that cannot be read: its older value does not return
        EXPECT_FALSE(box->contains("x"));
        EXPECT_FALSE(box->contains("y"));
        box->put("c", BoxValue(3));
        box->compact();
    }
    auto reopened = open();
    EXPECT_EQ(reopened->skippedEntries(), 0) << "compaction drops the frames";
    EXPECT_EQ(reopened->length(), 4);
    EXPECT_EQ(reopened->get("c")->toInt(), 3);
}

TEST_F(BoxFileTest, SecondOpenWhileLockedFailsWithoutTouchingFiles)
{
    auto first = open();
    first->put("a", BoxValue(1));
    const QByteArray before = readAll(dataPath());
    EXPECT_THROW(open(), BoxLockedError);
    EXPECT_THROW(BoxFile::deleteFiles(dir.path(), "test"), BoxLockedError);
    EXPECT_EQ(readAll(dataPath()), before);
    EXPECT_TRUE(QFileInfo::exists(BoxFile::lockFilePath(dir.path(), "test")));
    first->close();
    EXPECT_FALSE(QFileInfo::exists(BoxFile::lockFilePath(dir.path(), "test")));
    EXPECT_THROW(first->get("a"), BoxError);
    EXPECT_TRUE(open()->contains("a"));
}

TEST_F(BoxFileTest, FailedWriteLeavesFileAndMemoryAsBefore)
{
    auto box = open();
    box->put("a", BoxValue(QString(100, 'x')));
    const QByteArray before = readAll(dataPath());

    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = rlim_t(before.size() + 50);
    setrlimit(RLIMIT_FSIZE, &limited);
    EXPECT_THROW(box->putAll({{"a", BoxValue(1)}, {"b", BoxValue(QString(200, 'y'))}}), BoxIoError);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readAll(dataPath()), before);
    EXPECT_EQ(box->get("a")->toText(), QString(100, 'x'));
    EXPECT_FALSE(box->contains("b"));
    box->put("c", BoxValue(3));
    box.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->length(), 2);
}

TEST_F(BoxFileTest, SameRecordInstanceIsRefusedUnderASecondKey)
{
    Credential cred = Credential::fromXtreamInput("panel.example", "u", "p");
    auto box = open();
    const BoxValue stored = BoxValue::record(cred);
    box->put("active", stored);
    box->put("active", stored);
    EXPECT_THROW(box->put("profile:x", stored), BoxError);
    EXPECT_FALSE(box->contains("profile:x"));
    box->put("profile:x", BoxValue::record(cred.detachedCopy()));
    auto other = BoxFile::open(dir.path(), "other");
    EXPECT_THROW(other->put("active", *box->get("active")), BoxError);
}

TEST_F(BoxFileTest, ClearTruncatesTheDataFile)
{
    auto box = open();
    box->put("a", BoxValue(1));
    box->clear();
    EXPECT_EQ(box->length(), 0);
    EXPECT_EQ(QFileInfo(dataPath()).size(), 0);
    box->put("b", BoxValue(2));
    box.reset();
    EXPECT_EQ(open()->keys().size(), 1u);
}

TEST_F(BoxFileTest, BoxNamesAreCaseInsensitive)
{
    BoxFile::open(dir.path(), "Favorites")->put("a", BoxValue(1));
    EXPECT_TRUE(QFileInfo::exists(BoxFile::dataFilePath(dir.path(), "favorites")));
    EXPECT_TRUE(BoxFile::open(dir.path(), "FAVORITES")->contains("a"));
}

TEST_F(BoxFileTest, CompactionThatMeetsEndOfFileFailsAndLeavesDataFile)
{
    auto box = open();
    for (int i = 0; i < 10; ++i)
        box->put(QStringLiteral("k%1").arg(i), BoxValue(i));
    // Someone cut the file behind the box's back.
    QFile f(dataPath());
    ASSERT_TRUE(f.resize(f.size() - 5));
    const QByteArray before = readAll(dataPath());
    EXPECT_THROW(box->compact(), BoxError);
    EXPECT_EQ(readAll(dataPath()), before);
    EXPECT_FALSE(QFileInfo::exists(BoxFile::compactionFilePath(dir.path(), "test")));
}
