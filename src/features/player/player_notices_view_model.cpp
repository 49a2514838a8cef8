/*
 * Presents provider cells as properties for the notices over the picture. The constructor binds
 * each notice cell to a change signal, and the getters read the cells afresh on every call. Only
 * the interruption notice keeps state of its own, in a helper that reports its changes through a
 * callback.
 */
#include "player_notices_view_model.h"

#include "provider_error_page.h"
#include "vod_interruption_notice.h"

namespace tavoro {

PlayerNoticesViewModel::PlayerNoticesViewModel(fw::ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(&container), m_cells(container),
      m_interruptionNotice(std::make_unique<VodInterruptionNotice>([this] { Q_EMIT interruptionChanged(); }))
{
    m_cells.bind(vodInterruptionProvider, [this](const VodInterruption &record) {
        // The helper takes the record before the signal goes out, so a getter called in response
        // sees the new state.
        m_interruptionNotice->follow(record);
        Q_EMIT interruptionChanged();
    });
    // Follows the record that already stands, so an interruption begun before this object was
    // built is taken up.
    m_interruptionNotice->follow(m_cells.readOr(vodInterruptionProvider, VodInterruption()));
    m_cells.bind(providerErrorPageProvider, this, &PlayerNoticesViewModel::providerErrorPageChanged);
    m_cells.bind(playerFailureProvider, this, &PlayerNoticesViewModel::failureChanged);
    m_cells.bind(sourceSwitchNoticeProvider, this, &PlayerNoticesViewModel::switchNoticeChanged);
}

// Defined here because the header only forward-declares VodInterruptionNotice, and unique_ptr
// needs the full type to delete it.
PlayerNoticesViewModel::~PlayerNoticesViewModel() = default;

bool PlayerNoticesViewModel::interrupted() const { return m_container->read(vodInterruptionProvider).active; }
VodInterruption PlayerNoticesViewModel::interruptionState() const { return m_container->read(vodInterruptionProvider); }
bool PlayerNoticesViewModel::interruptionNoticeShown() const { return m_interruptionNotice->shown(); }
void PlayerNoticesViewModel::dismissInterruptionNotice() { m_interruptionNotice->dismiss(); }

bool PlayerNoticesViewModel::providerErrorPage() const
{
    const auto &page = m_container->read(providerErrorPageProvider);
    const auto &s = m_container->read(playerProvider);
    // The recorded address must be that of the playing item, so a record left by another address
    // does not count.
    return page && s && s->isVod() && s->url == *page;
}

QString PlayerNoticesViewModel::failure() const
{
    const auto &f = m_container->read(playerFailureProvider);
    return f ? f->message : QString();
}

QString PlayerNoticesViewModel::switchNotice() const
{
    const auto &n = m_container->read(sourceSwitchNoticeProvider);
    // Empty also when a notice has no source label, so an empty text does not prove that no notice
    // stands.
    return n ? n->sourceLabel().value_or(QString()) : QString();
}

QString PlayerNoticesViewModel::switchReason() const
{
    const auto &n = m_container->read(sourceSwitchNoticeProvider);
    if (!n)
        return {};
    switch (n->reason) {
    case SourceSwitchReason::recovery:
        return QStringLiteral("recovery");
    case SourceSwitchReason::deviceFit:
        return QStringLiteral("deviceFit");
    case SourceSwitchReason::catchupFeed:
        return QStringLiteral("catchupFeed");
    case SourceSwitchReason::stallingSource:
        return QStringLiteral("stallingSource");
    }
    return {};
}

int PlayerNoticesViewModel::switchPosition() const
{
    const auto &n = m_container->read(sourceSwitchNoticeProvider);
    // 0 stands for no notice.
    return n ? n->position : 0;
}

int PlayerNoticesViewModel::switchTotal() const
{
    const auto &n = m_container->read(sourceSwitchNoticeProvider);
    return n ? n->total : 0;
}

bool PlayerNoticesViewModel::stallingNotice() const
{
    const auto &n = m_container->read(sourceSwitchNoticeProvider);
    // Reads the same cell as switchNotice(), so both can report one notice at the same time.
    return n && n->reason == SourceSwitchReason::stallingSource;
}

} // namespace tavoro
