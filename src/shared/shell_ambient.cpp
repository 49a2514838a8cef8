#include "shell_ambient.h"

#include "core/prefs/appearance_preferences.h"

namespace tavoro {

namespace {

bool lightAppearance(fw::ProviderContainer &cells)
{
    return cells.read(appAppearanceModeProvider) == AppAppearanceMode::light;
}

std::optional<QString> urlOrNone(const QString &url)
{
    return url.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(url);
}

} // namespace

ShellAmbient *ShellAmbient::instance()
{
    static ShellAmbient *ambient = new ShellAmbient();
    if (!ambient->m_cells && fw::hasAppContainer())
        ambient->followCells(fw::appContainer());
    return ambient;
}

ShellAmbient *ShellAmbient::create(QQmlEngine *, QJSEngine *)
{
    ShellAmbient *ambient = instance();
    QJSEngine::setObjectOwnership(ambient, QJSEngine::CppOwnership);
    return ambient;
}

ShellAmbient::ShellAmbient(QObject *parent)
    : QObject(parent), m_layer(std::make_unique<ShellAmbientColorLayer>([this](const std::optional<QColor> &color) {
          paint(color);
      }))
{
}

ShellAmbient::ShellAmbient(fw::ProviderContainer &cells, QObject *parent)
    : ShellAmbient(parent)
{
    followCells(cells);
}

void ShellAmbient::followCells(fw::ProviderContainer &cells)
{
    m_subscriptions.clear();
    m_cells = &cells;
    const auto changed = [this](const auto &) { refresh(); };
    m_subscriptions.push_back(m_cells->listen(appShellAmbientPaletteUrlProvider, [this](const auto &) {
        refresh();
        Q_EMIT sourceChanged();
    }));
    m_subscriptions.push_back(m_cells->listen(visualEffectsEnabledProvider, changed));
    m_subscriptions.push_back(m_cells->listen(appAppearanceModeProvider, changed));
    paint(std::nullopt);
    refresh();
}

void ShellAmbient::stopFollowing()
{
    m_subscriptions.clear();
    m_cells = nullptr;
}

ShellAmbient::~ShellAmbient() = default;

QString ShellAmbient::sourceUrl() const
{
    if (!m_cells)
        return {};
    const auto &source = m_cells->read(appShellAmbientPaletteUrlProvider);
    return source ? source->imageUrl : QString();
}

void ShellAmbient::refresh()
{
    if (!m_cells)
        return;
    std::optional<AppShellAmbientSource> source = m_cells->read(appShellAmbientPaletteUrlProvider);
    if (!m_cells->read(visualEffectsEnabledProvider) || (source && !source->hasUsableInput()))
        source.reset();
    m_layer->update(source, false, lightAppearance(*m_cells));
    paint(m_layer->color());
}

void ShellAmbient::paint(const std::optional<QColor> &color)
{
    const ShellAmbientGradient gradient = shellAmbientGradientFor(color, m_cells && lightAppearance(*m_cells));
    const QColor start = gradient.stops.front().second;
    const QColor end = gradient.stops.back().second;
    const QColor middle = gradient.stops.size() > 2 ? gradient.stops[1].second : QColor::fromRgbF(
        (start.redF() + end.redF()) / 2, (start.greenF() + end.greenF()) / 2, (start.blueF() + end.blueF()) / 2);
    if (start == m_start && middle == m_middle && end == m_end)
        return;
    m_start = start;
    m_middle = middle;
    m_end = end;
    Q_EMIT gradientChanged();
}

void ShellAmbient::activateFromPoster(const QString &url)
{
    if (m_cells)
        m_cells->read(appShellAmbientPaletteUrlProvider.notifier()).activateFromPoster(urlOrNone(url));
}

void ShellAmbient::activateFromLiveLogo(const QString &logoUrl, const QString &channelName)
{
    if (m_cells)
        m_cells->read(appShellAmbientPaletteUrlProvider.notifier()).activateFromLiveLogo(urlOrNone(logoUrl), channelName);
}

void ShellAmbient::scheduleClear()
{
    if (m_cells)
        m_cells->read(appShellAmbientPaletteUrlProvider.notifier()).scheduleClear(shellambient::kClearDelay);
}

void ShellAmbient::activateBase(const QString &url)
{
    if (m_cells)
        m_cells->read(appShellAmbientPaletteUrlProvider.notifier()).activateBaseFromPoster(urlOrNone(url));
}

void ShellAmbient::clearBase()
{
    if (m_cells)
        m_cells->read(appShellAmbientPaletteUrlProvider.notifier()).clearBase();
}

} // namespace tavoro
