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
    // a sound server named elsewhere (another machine, another socket)
    for (const char *variable : {"PULSE_SERVER", "PIPEWIRE_REMOTE"})
        if (!qEnvironmentVariableIsEmpty(variable))
            names << QString::fromLatin1(variable) + QLatin1Char('=') + qEnvironmentVariable(variable);
    return names.join(QLatin1Char('\n'));
}

} // namespace tavoro
