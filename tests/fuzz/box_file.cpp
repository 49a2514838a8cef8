// A box data file as left on disk (torn, damaged or tampered with): opening repairs it to the
// frames that are sound, the repaired file opens again to the same content, and takes writes.

#include "core/storage/box_codec.h"
#include "core/storage/box_errors.h"
#include "core/storage/box_file.h"
#include "core/storage/credential_adapter.h"
#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>

using namespace tavoro;

namespace {

const QString kFuzzBoxName = QStringLiteral("fuzz");

// One folder serves every input of the process and is removed when the process exits.
QTemporaryDir &boxFuzzFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Keys and values are kept in their written form, so two boxes compare byte for byte, and the
// sorted map makes the order of forEach irrelevant.
std::map<QString, QByteArray> boxContent(const BoxFile &box)
{
    std::map<QString, QByteArray> out;
    box.forEach([&](const BoxKey &key, const BoxValue &value) {
        QByteArray k;
        BoxWriter(k).writeKey(key);
        QByteArray v;
        BoxWriter(v).writeValue(value);
        out.emplace(QString::fromLatin1(k.toHex()), v);
    });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    credentialrecord::registerAdapter();
    const QString folder = boxFuzzFolder().path();
    // The folder is shared between runs, so files left by the previous input must go first.
    BoxFile::deleteFiles(folder, kFuzzBoxName);
    {
        // The inner scope closes the file, which flushes the bytes to disk before the box opens
        // it.
        QFile file(BoxFile::dataFilePath(folder, kFuzzBoxName));
        fuzz::check(file.open(QIODevice::WriteOnly) && file.write(fuzz::bytes(data, size)) == qint64(size),
                    "the data file is written");
    }
    std::map<QString, QByteArray> content;
    try {
        auto box = BoxFile::open(folder, kFuzzBoxName);
        content = boxContent(*box);
        box->keys();
        box->close();
    } catch (const BoxError &) {
        // Refusing the file outright is a valid outcome and leaves nothing to compare.
        return 0;
    } catch (const BoxDecodeError &) {
        return 0;
    }
    // Outside the try on purpose of the check: a file that opened once must open again, so an
    // exception here fails the run.
    auto box = BoxFile::open(folder, kFuzzBoxName);
    fuzz::check(box->droppedTailBytes() == 0, "a repaired file has no damaged tail");
    fuzz::check(boxContent(*box) == content, "a repaired file opens to the same content");
    box->put(BoxKey(QStringLiteral("after repair")), BoxValue(QStringLiteral("written")));
    // Closed before the reopening, because the assignment below opens the new box before it
    // destroys the old one.
    box->close();
    box = BoxFile::open(folder, kFuzzBoxName);
    fuzz::check(box->get(BoxKey(QStringLiteral("after repair"))) == BoxValue(QStringLiteral("written")),
                "a write after repair reads back");
    box->close();
    return 0;
}
