#include "theme_fonts.h"

#include "app_theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QPointer>
#include <QResource>
#include <QTextLayout>
#include <QTimer>


namespace tavoro {
namespace {
Q_LOGGING_CATEGORY(lcThemeFonts, "tavoro.theme")

// A font stored uncompressed is registered over the resource's own bytes: by its path Qt reads a
// copy for the database and FreeType another for each face it opens, kept as long as the app runs.
int addThemeFont(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 0)
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
    return QFontDatabase::addApplicationFont(path);
}
}

bool registerThemeFonts()
{
    static const bool registered = [] {
        bool ok = true;
        const QDir dir(QStringLiteral(":/TavoroTV/Shared/fonts"));
        const QStringList files = dir.entryList(QDir::Files);
        if (files.isEmpty()) {
            qCWarning(lcThemeFonts) << "[THEME] no fonts among the resources";
            return false;
        }
        for (const QString &file : files) {
            if (addThemeFont(dir.filePath(file)) < 0) {
                qCWarning(lcThemeFonts) << "[THEME] cannot load font" << file;
                ok = false;
            }
        }
        return ok;
    }();
    return registered;
}

namespace {

// a slice of the warm-up, and the pause after it (frames go on between)
constexpr qint64 kWarmSliceNs = 2'000'000;
constexpr int kWarmPauseMs = 20;

// The theme's whole pixel sizes (a view's font.pixelSize takes whole numbers) in the weights the
// views set, then the text roles' own fonts.
QList<QFont> themeFaces()
{
    static constexpr int kSizes[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 28, 30, 32};
    static constexpr int kWeights[] = {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold};
    QList<QFont> faces;
    for (const int size : kSizes)
        for (const int weight : kWeights)
            faces.append(AppTheme::interFont(size, weight));
    for (int role = int(ThemeTextRole::displayLarge); role <= int(ThemeTextRole::labelSmall); ++role)
        faces.append(AppTheme::font(role));
    return faces;
}

struct FontWarmup {
    QList<QFont> faces;
    int next{0};
    bool latinDone{false};
    QPointer<QObject> context;
};

FontWarmup &fontWarmup()
{
    static FontWarmup warmup;
    return warmup;
}

// Latin with figures, then Arabic (shaped with its fallback face)
const QString &latinSample()
{
    static const QString text = QStringLiteral("Ag 09");
    return text;
}
const QString &arabicSample()
{
    static const QString text = QString::fromUtf8("\u0639\u0631\u0628\u064a");
    return text;
}

void layOut(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

void warmSlice()
{
    FontWarmup &w = fontWarmup();
    if (!w.context)
        return;
    QElapsedTimer clock;
    clock.start();
    if (w.next == 0 && !w.latinDone) {
        // each script's fallback faces are looked up once (fontconfig's sort, a few milliseconds
        // in one call): the first face takes a slice of its own for each script
        w.latinDone = true;
        layOut(latinSample(), w.faces.value(0));
    } else if (w.next == 0) {
        layOut(arabicSample(), w.faces.value(0));
        ++w.next;
    } else {
        while (w.next < w.faces.size() && clock.nsecsElapsed() < kWarmSliceNs) {
            const QFont &face = w.faces.at(w.next++);
            layOut(latinSample(), face);
            layOut(arabicSample(), face);
        }
    }
    if (w.next < w.faces.size())
        QTimer::singleShot(kWarmPauseMs, w.context, warmSlice);
}

} // namespace

void warmUpThemeFonts()
{
    FontWarmup &w = fontWarmup();
    if (w.context || !QCoreApplication::instance())
        return;
    w.faces = themeFaces();
    w.next = 0;
    w.context = QCoreApplication::instance();
    QTimer::singleShot(0, w.context, warmSlice);
}

int themeFontsWarmed()
{
    return fontWarmup().next;
}

int themeFontsToWarm()
{
    return int(fontWarmup().faces.size());
}

} // namespace tavoro
