/*
 * Finds a glow colour for an artwork address and exposes it while the card is active. A new
 * address resets everything and starts a warm-up timer that prefetches; activation goes through
 * prepare, which takes a colour the extractor already knows or arms a delay that leads to onDelay
 * and load. At most one delay or one current extraction exists at a time. m_pending holds the
 * generation of that extraction, and a result whose generation no longer matches is dropped.
 */
#include "artwork_glow.h"

#include "framework/caught.h"

#include "core/colors/ambient_color_derivations.h"
#include "core/colors/color_extractor.h"
#include "core/prefs/appearance_preferences.h"

#include <QPointer>
#include <QTimerEvent>

namespace tavoro {

ArtworkGlow::ArtworkGlow(QObject *parent) : QObject(parent) {}

ArtworkGlow::~ArtworkGlow()
{
    // The delay's callback captures this, so it must not outlive the object. A running load is not
    // stopped here; it notices the loss through its QPointer.
    cancelDelay();
}

QString ArtworkGlow::usableUrl() const
{
    const QString url = m_url.trimmed();
    if (!url.startsWith(u"http://") && !url.startsWith(u"https://"))
        return {};
    return url;
}

void ArtworkGlow::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    cancelDelay();
    // Disowns a running extraction: if number 3 is under way, it finds 0 or a later number when it
    // ends and its colour never reaches the new artwork. m_generation is not reset, so the next
    // one gets 4.
    m_pending = 0;
    setGlow(QColor());
    Q_EMIT urlChanged();
    if (m_url.isEmpty())
        m_warmUp.stop();
    else
        m_warmUp.start(artworkglow::kWarmUpRestMs, this);
    if (m_active)
        prepare();
}

void ArtworkGlow::setLiveLogo(bool on)
{
    if (on == m_liveLogo)
        return;
    m_liveLogo = on;
    Q_EMIT urlChanged();
}

void ArtworkGlow::setChannelName(const QString &name)
{
    if (name == m_channelName)
        return;
    m_channelName = name;
    Q_EMIT urlChanged();
}

void ArtworkGlow::setTvLayout(bool on)
{
    if (on == m_tvLayout)
        return;
    m_tvLayout = on;
    Q_EMIT activeChanged();
}

void ArtworkGlow::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    // color() depends on m_active, so its readers must be told even though m_color is unchanged.
    Q_EMIT colorChanged();
    if (active)
        prepare();
    else
        cancelDelay();
}

QColor ArtworkGlow::color() const
{
    if (!m_active || !m_color.isValid())
        return QColor();
    return ambient::visibleGlowColor(m_color).value_or(QColor());
}

void ArtworkGlow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_warmUp.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // QBasicTimer repeats until stopped; this makes it fire once per address.
    m_warmUp.stop();
    warmUp();
}

void ArtworkGlow::warmUp()
{
    if (m_tvLayout || m_url.isEmpty())
        return;
    if (m_liveLogo)
        ColorExtractor::prefetchLiveLogo(m_url);
    else
        ColorExtractor::prefetch(m_url);
}

// Callers check m_active first. Also runs when the address changes under an active card.
void ArtworkGlow::prepare()
{
    if (!globalVisualEffectsEnabled())
        return;
    const QString url = usableUrl();
    if (url.isEmpty())
        return;
    const std::optional<QColor> known = m_liveLogo ? ColorExtractor::peekLiveLogo(url) : ColorExtractor::peek(url);
    if (known) {
        // The answer is already here, so a waiting delay or an older extraction has nothing left
        // to add.
        cancelDelay();
        m_pending = 0;
        setGlow(*known);
        return;
    }
    if (m_liveLogo)
        ColorExtractor::prioritizeLiveLogo(url);
    else
        ColorExtractor::prioritize(url);
    // One is already on its way to a colour for this address.
    if (m_pending || m_delay.isActive())
        return;
    m_delay.start(m_tvLayout ? artworkglow::kTvDelay : artworkglow::kDelay, [this] { onDelay(); }, clock());
}

void ArtworkGlow::onDelay()
{
    if (!m_active)
        return;
    const QString url = usableUrl();
    if (url.isEmpty())
        return;
    // Asks again, because the warm-up may have delivered the colour during the delay.
    const std::optional<QColor> known = m_liveLogo ? ColorExtractor::peekLiveLogo(url) : ColorExtractor::peek(url);
    if (known) {
        setGlow(*known);
        return;
    }
    if (m_pending)
        return;
    // Incremented before use, so the first generation is 1 and 0 stays free to mean none.
    m_pending = ++m_generation;
    load(url, m_liveLogo, m_pending);
}

// Parameters are taken by value because the coroutine outlives its caller's arguments. After the
// co_await the object may be gone, so members are reached only through self, once it has been
// checked.
QCoro::Task<> ArtworkGlow::load(QString url, bool logo, int generation)
{
    QPointer<ArtworkGlow> self(this);
    std::optional<QColor> color;
    try {
        color = co_await (logo ? ColorExtractor::fromLiveLogoUrlLowCost(url) : ColorExtractor::fromUrlLowCost(url));
    } catch (...) {
        // a failed extraction leaves the card without glow for this activation
        fw::logCaught("tavoro.colors", "extracting an artwork glow");
    }
    if (!self || self->m_pending != generation)
        co_return;
    // Cleared before the check for activity; otherwise a card that went inactive meanwhile would
    // keep m_pending set and never start another extraction for this address.
    self->m_pending = 0;
    if (!self->m_active)
        co_return;
    // A logo that yields no colour, also after a failure, gets one derived from the channel name;
    // other artwork stays without glow.
    if (!color && logo && !self->m_channelName.trimmed().isEmpty())
        color = ColorExtractor::liveLogoFallbackColor(self->m_channelName.trimmed());
    if (color)
        self->setGlow(*color);
}

void ArtworkGlow::cancelDelay()
{
    m_delay.stop();
}

void ArtworkGlow::setGlow(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
}

} // namespace tavoro
