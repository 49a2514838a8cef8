// Desktop entry files of other applications (the "open with" players): keys, quoting of Exec
// and the launch command built from it.

#include "core/platform/desktop_entry_players.h"
#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("player.desktop"));
    {
        QFile file(path);
        fuzz::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(fuzz::bytes(data, size)) == qint64(size),
                    "the entry file is written");
    }
    splitDesktopExec(fuzz::text(data, size));
    if (const auto entry = parseDesktopEntry(path)) {
        canPlayStreamPlaylist(*entry);
        if (const auto command = desktopLaunchCommand(*entry, QStringLiteral("/tmp/list.m3u")))
            fuzz::check(!command->first.isEmpty(), "a launch command names a program");
    }
    return 0;
}
