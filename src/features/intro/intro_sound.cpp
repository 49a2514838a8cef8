#include "intro_sound.h"

#include "core/platform/sound_outputs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>

extern char **environ;

namespace tavoro {

// Hands the player's input, once the player says it has opened the sound, to the object, or has
// the worker close it when the object let go meanwhile. The object is alive while `abandoned`
// is false under the mutex.
struct IntroSound::Opening {
    std::mutex mutex;
    int control{-1};
    bool abandoned{false};
};

namespace {

QString &playerProgramOverride()
{
    static QString path;
    return path;
}

void closeQuietly(int &fd)
{
    if (fd >= 0)
        ::close(std::exchange(fd, -1));
}

// Starts the player on `file`; its input (a socket, so that a write to a player that has ended
// fails instead of raising SIGPIPE) in `control`, its output in `output`.
pid_t startPlayer(const QByteArray &program, const QByteArray &file, int &control, int &output)
{
    int input[2], out[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0)
        return -1;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(file.constData()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[1]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(input[0]);
        ::close(out[0]);
        return -1;
    }
    control = input[0];
    output = out[0];
    return pid;
}

// Reads the player's output up to "opened\n" (true) or its end (false).
bool awaitOpened(int output)
{
    QByteArray said;
    char buffer[64];
    for (;;) {
        const ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        said.append(buffer, n);
        if (said.contains("opened\n"))
            return true;
        if (said.size() > 1024)
            return false;
    }
}

void awaitEnd(int output, pid_t pid)
{
    char buffer[64];
    for (ssize_t n; (n = ::read(output, buffer, sizeof buffer)) != 0;)
        if (n < 0 && errno != EINTR)
            break;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

IntroSound::IntroSound(QObject *parent) : QObject(parent) {}

IntroSound::~IntroSound()
{
    dispose();
}

QString IntroSound::soundFile()
{
    // libmpv cannot read the resources: the sound goes to the cache once
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString path = QDir(folder).filePath(QStringLiteral("intro_signature.wav"));
    QFile asset(QString::fromLatin1(kAsset));
    if (QFile::exists(path) && QFileInfo(path).size() == asset.size())
        return path;
    QDir().mkpath(folder);
    QFile::remove(path);
    return asset.copy(path) ? path : QString();
}

void IntroSound::setPlayerProgram(const QString &path)
{
    playerProgramOverride() = path;
}

QString IntroSound::playerProgram()
{
    if (!playerProgramOverride().isEmpty())
        return playerProgramOverride();
    const QDir here(QCoreApplication::applicationDirPath());
    const QString beside = here.filePath(QStringLiteral("tavoro-intro-sound"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(here.filePath(QStringLiteral(TAVORO_INTRO_SOUND_INSTALLED)));
}

namespace {
std::function<QString()> &soundOutputProbe()
{
    static std::function<QString()> probe = &soundOutputsOffered;
    return probe;
}
} // namespace

void IntroSound::setSoundOutputProbe(std::function<QString()> probe)
{
    soundOutputProbe() = probe ? std::move(probe) : std::function<QString()>(&soundOutputsOffered);
}

void IntroSound::preload()
{
    if (m_preloaded)
        return;
    m_preloaded = true;
    // Without any sound output the player could only fail, and each of the sound libraries it
    // tries would print its own failure: the intro then goes without its sound. An output chosen
    // by name (TAVORO_AUDIO_OUTPUT, which the player reads) is always tried.
    if (qEnvironmentVariableIsEmpty("TAVORO_AUDIO_OUTPUT") && soundOutputProbe()().isEmpty()) {
        qInfo().noquote() << "[INTRO] no sound output on this machine: the intro plays without its sound";
        return;
    }
    const QByteArray program = QFile::encodeName(playerProgram());
    const QByteArray file = QFile::encodeName(soundFile());
    if (file.isEmpty())
        return;
    auto opening = std::make_shared<Opening>();
    m_opening = opening;
    // a thread of its own rather than the background pool: it waits for the player to end
    std::thread([opening, self = this, program, file] {
        int control = -1, output = -1;
        const pid_t pid = startPlayer(program, file, control, output);
        if (pid < 0) {
            std::lock_guard lock(opening->mutex);
            if (!opening->abandoned)
                QMetaObject::invokeMethod(self, [self] { self->playerEnded(); }, Qt::QueuedConnection);
            return;
        }
        if (awaitOpened(output)) {
            std::lock_guard lock(opening->mutex);
            if (!opening->abandoned) {
                opening->control = std::exchange(control, -1);
                QMetaObject::invokeMethod(self, [self] { self->adoptOpened(); }, Qt::QueuedConnection);
            }
        }
        // a player nobody holds ends when its input closes
        closeQuietly(control);
        awaitEnd(output, pid);
        closeQuietly(output);
        std::lock_guard lock(opening->mutex);
        if (!opening->abandoned)
            QMetaObject::invokeMethod(self, [self] { self->playerEnded(); }, Qt::QueuedConnection);
    }).detach();
}

void IntroSound::adoptOpened()
{
    if (!m_opening)
        return;
    {
        std::lock_guard lock(m_opening->mutex);
        m_control = std::exchange(m_opening->control, -1);
    }
    if (m_control < 0)
        return;
    if (m_playing)
        sendPlay();
    Q_EMIT stateChanged();
}

void IntroSound::sendPlay()
{
    static constexpr char kPlay[] = "play\n";
    if (::send(m_control, kPlay, sizeof kPlay - 1, MSG_NOSIGNAL) != ssize_t(sizeof kPlay - 1))
        dispose();
}

void IntroSound::play()
{
    preload();
    if (m_released || m_playing)
        return;
    m_playing = true;
    if (m_control >= 0)
        sendPlay();
    Q_EMIT stateChanged();
    QTimer::singleShot(kPlayLimit, this, [this] { dispose(); });
}

void IntroSound::playerEnded()
{
    // the player ended: played through, failed, or let go of by its limit (a sound that never
    // opened still ends its play() at the limit, as one without an output does)
    if (m_playing || m_control >= 0)
        dispose();
}

void IntroSound::dispose()
{
    m_released = m_preloaded;
    int unadopted = -1;
    if (m_opening) {
        std::lock_guard lock(m_opening->mutex);
        m_opening->abandoned = true;
        unadopted = std::exchange(m_opening->control, -1);
    }
    closeQuietly(unadopted);
    const bool wasPlaying = std::exchange(m_playing, false);
    if (m_control >= 0) {
        closeQuietly(m_control);
    } else if (!wasPlaying) {
        return;
    }
    Q_EMIT stateChanged();
    if (wasPlaying)
        Q_EMIT finished();
}

} // namespace tavoro
