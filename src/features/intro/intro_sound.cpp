#include "intro_sound.h"

#include "core/platform/sound_outputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <mpv/client.h>

#include <mutex>
#include <thread>
#include <utility>

namespace tavoro {

// Hands the player opened on the worker to the object, or has the worker release it when the
// object let go meanwhile. The object is alive while `abandoned` is false under the mutex.
struct IntroSound::Opening {
    std::mutex mutex;
    mpv_handle *handle{nullptr};
    bool abandoned{false};
};

namespace {
void wakeup(void *ctx)
{
    auto *self = static_cast<IntroSound *>(ctx);
    QMetaObject::invokeMethod(self, [self] { self->drainEvents(); }, Qt::QueuedConnection);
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

mpv_handle *IntroSound::openPlayer(const QByteArray &audioOutput)
{
    const QString file = soundFile();
    if (file.isEmpty())
        return nullptr;
    mpv_handle *mpv = mpv_create();
    if (!mpv)
        return nullptr;
    mpv_set_option_string(mpv, "vo", "null");
    mpv_set_option_string(mpv, "video", "no");
    mpv_set_option_string(mpv, "terminal", "no");
    mpv_set_option_string(mpv, "msg-level", "all=error");
    mpv_set_option_string(mpv, "title", "TavoroTV");
    mpv_set_option_string(mpv, "pause", "yes");
    if (!audioOutput.isEmpty())
        mpv_set_option_string(mpv, "ao", audioOutput.constData());
    const QByteArray path = QFile::encodeName(file);
    const char *command[] = {"loadfile", path.constData(), nullptr};
    if (mpv_initialize(mpv) < 0 || mpv_command(mpv, command) < 0) {
        mpv_terminate_destroy(mpv);
        return nullptr;
    }
    return mpv;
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
    // by name is always tried.
    const QByteArray audioOutput = qgetenv("TAVORO_AUDIO_OUTPUT");
    if (audioOutput.isEmpty() && soundOutputProbe()().isEmpty()) {
        qInfo().noquote() << "[INTRO] no sound output on this machine: the intro plays without its sound";
        return;
    }
    auto opening = std::make_shared<Opening>();
    m_opening = opening;
    // a thread of its own rather than the background pool: mpv's audio thread inherits its priority
    std::thread([opening, self = this, audioOutput] {
        mpv_handle *handle = openPlayer(audioOutput);
        {
            std::lock_guard lock(opening->mutex);
            if (handle && !opening->abandoned) {
                opening->handle = std::exchange(handle, nullptr);
                QMetaObject::invokeMethod(self, [self] { self->adoptOpened(); }, Qt::QueuedConnection);
            }
        }
        if (handle)
            mpv_terminate_destroy(handle);
    }).detach();
}

void IntroSound::adoptOpened()
{
    if (!m_opening)
        return;
    {
        std::lock_guard lock(m_opening->mutex);
        m_mpv = std::exchange(m_opening->handle, nullptr);
    }
    if (!m_mpv)
        return;
    mpv_set_wakeup_callback(m_mpv, &wakeup, this);
    if (m_playing)
        mpv_set_property_string(m_mpv, "pause", "no");
    Q_EMIT stateChanged();
    drainEvents();
}

void IntroSound::play()
{
    preload();
    if (m_released || m_playing)
        return;
    m_playing = true;
    if (m_mpv)
        mpv_set_property_string(m_mpv, "pause", "no");
    Q_EMIT stateChanged();
    QTimer::singleShot(kPlayLimit, this, [this] { dispose(); });
}

void IntroSound::drainEvents()
{
    while (m_mpv) {
        mpv_event *event = mpv_wait_event(m_mpv, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            return;
        if (event->event_id == MPV_EVENT_END_FILE && m_playing) {
            dispose();
            return;
        }
    }
}

void IntroSound::dispose()
{
    m_released = m_preloaded;
    mpv_handle *unadopted = nullptr;
    if (m_opening) {
        std::lock_guard lock(m_opening->mutex);
        m_opening->abandoned = true;
        unadopted = std::exchange(m_opening->handle, nullptr);
    }
    if (unadopted)
        mpv_terminate_destroy(unadopted);
    const bool wasPlaying = std::exchange(m_playing, false);
    if (m_mpv) {
        mpv_handle *handle = std::exchange(m_mpv, nullptr);
        mpv_set_wakeup_callback(handle, nullptr, nullptr);
        mpv_terminate_destroy(handle);
    } else if (!wasPlaying) {
        return;
    }
    Q_EMIT stateChanged();
    if (wasPlaying)
        Q_EMIT finished();
}

} // namespace tavoro
