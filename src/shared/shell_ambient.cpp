/*
 * Turns the ambient source, the visual-effects setting and the appearance mode, all held in cells,
 * into the three colours that views paint. A view's call only asks the source cell's notifier for
 * a change; when the cell changes, its listener runs refresh(), which hands the source to the
 * colour layer and passes the layer's colour to paint(). The layer can also reach paint() by
 * itself, through the callback given to it at construction.
 */
#include "shell_ambient.h"

#include "core/prefs/appearance_preferences.h"
#include "framework/qml_container.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcShellAmbient, "tavoro.shell.ambient")

namespace tavoro {

namespace {

// Pages shown without a profile's storage (a gallery, a preview) paint the dark plain page.
bool lightAppearance(fw::ProviderContainer &cells)
{
    try {
        return cells.read(appAppearanceModeProvider) == AppAppearanceMode::light;
    } catch (const std::exception &) {
        return false;
    }
}

// A failed read counts as effects off, so refresh() then drops the source.
bool effectsOn(fw::ProviderContainer &cells)
{
    try {
        return cells.read(visualEffectsEnabledProvider);
    } catch (const std::exception &) {
        return false;
    }
}

// Blank or whitespace-only text becomes no value; other text is passed on untrimmed.
std::optional<QString> urlOrNone(const QString &url)
{
    return url.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(url);
}

} // namespace

namespace {

// The QPointer turns null when the engine deletes the background, so instance() then returns null
// instead of a dangling pointer.
QPointer<ShellAmbient> &current()
{
    static QPointer<ShellAmbient> ambient;
    return ambient;
}

// Views may call in while the page is torn down with its cells: nothing to follow any more.
template<typename Fn>
void whileAttached(Fn &&fn)
{
    // Only fw::CellError is swallowed here; other exceptions still reach the caller.
    try {
        fn();
    } catch (const fw::CellError &) {
        qCDebug(lcShellAmbient) << "a view called the background after its cells were gone";
    }
}

} // namespace

ShellAmbient *ShellAmbient::instance()
{
    return current();
}

ShellAmbient *ShellAmbient::create(QQmlEngine *engine, QJSEngine *)
{
    // one per engine, on the cells of the session the engine shows; the engine owns it
    auto *ambient = new ShellAmbient(fw::requireContainerOf(engine));
    current() = ambient;
    return ambient;
}

ShellAmbient::ShellAmbient(fw::ProviderContainer &cells, QObject *parent)
    : QObject(parent), m_cells(cells), m_layer(std::make_unique<ShellAmbientColorLayer>([this](const std::optional<QColor> &color) {
          paint(color);
      }))
{
    const auto changed = [this](const auto &) { refresh(); };
    // Outside the try below, because refresh() and sourceUrl() read this cell without a guard: a
    // background can do without the other two subscriptions but not this one.
    m_subscriptions.push_back(m_cells.listen(appShellAmbientPaletteUrlProvider, [this](const auto &) {
        refresh();
        Q_EMIT sourceChanged();
    }));
    try {
        m_subscriptions.push_back(m_cells.listen(visualEffectsEnabledProvider, changed));
        m_subscriptions.push_back(m_cells.listen(appAppearanceModeProvider, changed));
    } catch (const std::exception &e) {
        // without a profile's storage the background stays plain
        qCDebug(lcShellAmbient) << "background without appearance cells:" << e.what();
    }
    // The colours start out invalid, so this fills in the plain gradient before the layer is asked
    // for one.
    paint(std::nullopt);
    refresh();
}

ShellAmbient::~ShellAmbient() = default;

// Read from the cell and not the layer, so the address is given even while effects are off.
QString ShellAmbient::sourceUrl() const
{
    const auto &source = m_cells.read(appShellAmbientPaletteUrlProvider);
    return source ? source->imageUrl : QString();
}

void ShellAmbient::refresh()
{
    // A copy, so the reset below leaves the cell's own value alone.
    std::optional<AppShellAmbientSource> source = m_cells.read(appShellAmbientPaletteUrlProvider);
    if (!effectsOn(m_cells) || (source && !source->hasUsableInput()))
        source.reset();
    // The update comes first, so the colour read next belongs to the new source and appearance.
    m_layer->update(source, false, lightAppearance(m_cells));
    paint(m_layer->color());
}

void ShellAmbient::paint(const std::optional<QColor> &color)
{
    // Needs at least one stop, as front() and back() are undefined on an empty list. With two
    // stops the middle is the mean of the ends: reds of 0.2 and 0.6 give 0.4.
    const ShellAmbientGradient gradient = shellAmbientGradientFor(color, lightAppearance(m_cells));
    const QColor start = gradient.stops.front().second;
    const QColor end = gradient.stops.back().second;
    const QColor middle = gradient.stops.size() > 2 ? gradient.stops[1].second : QColor::fromRgbF(
        (start.redF() + end.redF()) / 2, (start.greenF() + end.greenF()) / 2, (start.blueF() + end.blueF()) / 2);
    if (start == m_start && middle == m_middle && end == m_end)
        return;
    // Stored before the signal, so handlers that read the properties get the new colours.
    m_start = start;
    m_middle = middle;
    m_end = end;
    Q_EMIT gradientChanged();
}

void ShellAmbient::activateFromPoster(const QString &url)
{
    // The notifier is looked up inside the lambda, so a failure of the lookup itself is caught
    // too.
    whileAttached([&] { m_cells.read(appShellAmbientPaletteUrlProvider.notifier()).activateFromPoster(urlOrNone(url)); });
}

void ShellAmbient::activateFromLiveLogo(const QString &logoUrl, const QString &channelName)
{
    whileAttached([&] { m_cells.read(appShellAmbientPaletteUrlProvider.notifier()).activateFromLiveLogo(urlOrNone(logoUrl), channelName); });
}

void ShellAmbient::scheduleClear()
{
    whileAttached([&] { m_cells.read(appShellAmbientPaletteUrlProvider.notifier()).scheduleClear(shellambient::kClearDelay); });
}

void ShellAmbient::activateBase(const QString &url)
{
    whileAttached([&] { m_cells.read(appShellAmbientPaletteUrlProvider.notifier()).activateBaseFromPoster(urlOrNone(url)); });
}

void ShellAmbient::clearBase()
{
    whileAttached([&] { m_cells.read(appShellAmbientPaletteUrlProvider.notifier()).clearBase(); });
}

} // namespace tavoro
