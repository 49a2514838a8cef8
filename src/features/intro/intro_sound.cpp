#include "intro_sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <mpv/client.h>

namespace tavoro {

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

void IntroSound::preload()
{
    if (m_preloaded)
        return;
    m_preloaded = true;
    const QString file = soundFile();
    if (file.isEmpty())
        return;
    m_mpv = mpv_create();
    if (!m_mpv)
        return;
    mpv_set_option_string(m_mpv, "vo", "null");
    mpv_set_option_string(m_mpv, "video", "no");
    mpv_set_option_string(m_mpv, "terminal", "no");
    mpv_set_option_string(m_mpv, "msg-level", "all=error");
    mpv_set_option_string(m_mpv, "title", "TavoroTV");
    mpv_set_option_string(m_mpv, "pause", "yes");
    const QByteArray audioOutput = qgetenv("TAVORO_AUDIO_OUTPUT");
    if (!audioOutput.isEmpty())
        mpv_set_option_string(m_mpv, "ao", audioOutput.constData());
    if (mpv_initialize(m_mpv) < 0) {
        dispose();
        return;
    }
    mpv_set_wakeup_callback(m_mpv, &wakeup, this);
    const QByteArray path = QFile::encodeName(file);
    const char *command[] = {"loadfile", path.constData(), nullptr};
    if (mpv_command(m_mpv, command) < 0) {
        dispose();
        return;
    }
    Q_EMIT stateChanged();
}

void IntroSound::play()
{
    preload();
    if (!m_mpv || m_playing)
        return;
    m_playing = true;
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
    if (!m_mpv)
        return;
    mpv_handle *handle = std::exchange(m_mpv, nullptr);
    mpv_set_wakeup_callback(handle, nullptr, nullptr);
    mpv_terminate_destroy(handle);
    const bool wasPlaying = std::exchange(m_playing, false);
    Q_EMIT stateChanged();
    if (wasPlaying)
        Q_EMIT finished();
}

} // namespace tavoro
