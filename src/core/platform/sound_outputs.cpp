#include "sound_outputs.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace tavoro {

QString soundOutputsOffered()
{
    QStringList names;
    // playback devices end in "p" (pcmC0D0p); capture ones in "c"
    for (const QString &device : QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*p")}, QDir::Files | QDir::System))
        names << device;
    QStringList sockets{QStringLiteral("/run/pulse/native")};
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        sockets << runtime + QStringLiteral("/pulse/native") << runtime + QStringLiteral("/pipewire-0");
    for (const QString &socket : sockets)
        if (QFileInfo::exists(socket))
            names << socket;
    return names.join(QLatin1Char('\n'));
}

} // namespace tavoro
