// Draws the artwork of the browse-by-genre tiles: one 560 x 280 JPEG per kind and TMDB browse
// genre ("movie_28.jpg", "series_10759.jpg"), written into the folder given as the argument.
// The pictures are made here once and kept among the app's resources (src/shared/assets/
// genre_artwork); run this again only to change them. Every picture is a dark gradient in the
// genre's colours, a light bloom, a texture that suits the genre, a few of the rounded Material
// icons as its motif, film grain and a vignette. The drawing is deterministic: the same font
// gives the same files.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>

#include <cmath>

namespace {

// Paints one picture for each row of two genre tables and saves it as a JPEG. main loads the icon
// font, checks the icon names and loops over the tables; drawGenre then stacks the layers in a
// fixed order: gradient, bloom, texture, icons, grain, vignette. One random generator, seeded from
// the genre, passes through texture, icon tilts and grain in turn, so an extra draw in one step
// changes all the later ones in that picture. Positions are mostly fractions of the canvas size,
// but many lengths and icon sizes are plain pixels and do not scale with it.
constexpr int kWidth = 560;
constexpr int kHeight = 280;

enum class Texture { speedLines, dots, stars, rings, scratches, bokeh, stripes, filmStrip, equalizer, rays, spotlight };

struct Genre {
    // Goes into both the file name and the random seed. The same id may stand in both tables, as
    // 35 does.
    int id;
    double hue;        // the base colour, degrees
    double accentHue;  // the bloom and the icons' light
    Texture texture;
    // Three are drawn, by index. A missing one would come out as an empty name and draw nothing; a
    // fourth would be checked by main but not drawn.
    QStringList icons;  // the first is the large motif
};

const QList<Genre> &movieGenres()
{
    // Built once on the first call and kept for the whole run, so the returned reference stays
    // valid.
    static const QList<Genre> genres{
        {28, 8, 28, Texture::speedLines, {"local_fire_department", "bolt", "sports_motorsports"}},
        {35, 44, 52, Texture::dots, {"sentiment_very_satisfied", "celebration", "mood"}},
        {878, 212, 190, Texture::stars, {"rocket_launch", "public", "satellite_alt"}},
        {12, 150, 95, Texture::rings, {"explore", "terrain", "hiking"}},
        {53, 255, 280, Texture::scratches, {"visibility", "fingerprint", "lock"}},
        {16, 300, 320, Texture::dots, {"auto_awesome", "palette", "star"}},
        {14, 272, 300, Texture::stars, {"auto_fix_high", "castle", "diamond"}},
        {10751, 28, 40, Texture::bokeh, {"family_restroom", "cottage", "favorite"}},
        {27, 356, 10, Texture::scratches, {"dark_mode", "pest_control", "warning"}},
        {10749, 338, 350, Texture::bokeh, {"favorite", "local_florist", "favorite_border"}},
        {80, 218, 45, Texture::stripes, {"local_police", "gavel", "fingerprint"}},
        {18, 24, 38, Texture::spotlight, {"theater_comedy", "theaters", "chair"}},
        {9648, 182, 170, Texture::rings, {"search", "key", "help_outline"}},
        {99, 96, 80, Texture::filmStrip, {"videocam", "public", "camera_alt"}},
        {10752, 72, 48, Texture::stripes, {"military_tech", "flag", "shield"}},
        {36, 34, 42, Texture::filmStrip, {"account_balance", "history_edu", "hourglass_bottom"}},
        {37, 20, 36, Texture::rays, {"landscape", "wb_sunny", "agriculture"}},
        {10402, 318, 285, Texture::equalizer, {"music_note", "headphones", "graphic_eq"}},
    };
    return genres;
}

const QList<Genre> &seriesGenres()
{
    // Ids shared with the film table get slightly shifted hues and mostly another icon first, so
    // the two tiles of one genre can be told apart.
    static const QList<Genre> genres{
        {10759, 14, 34, Texture::speedLines, {"bolt", "explore", "local_fire_department"}},
        {35, 48, 56, Texture::dots, {"mood", "celebration", "sentiment_very_satisfied"}},
        {10765, 236, 290, Texture::stars, {"rocket_launch", "auto_fix_high", "public"}},
        {18, 20, 34, Texture::spotlight, {"theaters", "theater_comedy", "chair"}},
        {80, 214, 48, Texture::stripes, {"gavel", "local_police", "fingerprint"}},
        {9648, 186, 172, Texture::rings, {"key", "search", "help_outline"}},
        {16, 296, 326, Texture::dots, {"palette", "auto_awesome", "star"}},
        {10751, 32, 44, Texture::bokeh, {"cottage", "family_restroom", "favorite"}},
        {10762, 196, 60, Texture::dots, {"toys", "child_care", "star"}},
        {99, 100, 84, Texture::filmStrip, {"camera_alt", "videocam", "public"}},
        {10768, 64, 40, Texture::stripes, {"account_balance", "flag", "military_tech"}},
        {37, 24, 38, Texture::rays, {"wb_sunny", "landscape", "agriculture"}},
    };
    return genres;
}

QColor hsl(double hue, double saturation, double lightness, double alpha = 1)
{
    // Callers add offsets to a hue without wrapping it, while Qt wants a fraction from 0 to 1. Hue
    // 356 plus 30 is 386, which wraps to 26 and becomes about 0.07. Adding 360 first also keeps
    // small negative hues valid: -5 becomes 355.
    return QColor::fromHslF(float(std::fmod(hue + 360, 360) / 360), float(saturation), float(lightness), float(alpha));
}

// Draws one texture over the background in faint tints of the accent hue. The generator comes by
// reference, so a texture that draws from it also shifts the icon tilts and the grain that follow.
void drawTexture(QPainter &p, const Genre &g, QRandomGenerator &rng)
{
    const QColor light = hsl(g.accentHue, 0.7, 0.7, 0.10);
    const QColor lighter = hsl(g.accentHue, 0.8, 0.8, 0.22);
    p.setPen(Qt::NoPen);
    switch (g.texture) {
    case Texture::speedLines:
        for (int i = 0; i < 46; ++i) {
            // Runs from -56 to 336, beyond both edges: the lines climb to the right, so one that
            // starts below the picture can still enter it.
            const double y = rng.bounded(kHeight * 1.4) - kHeight * 0.2;
            const double len = 120 + rng.bounded(320.0);
            const double x = rng.bounded(double(kWidth));
            // Every fifth line is brighter, and widths run from 1 to 4.
            p.setPen(QPen(i % 5 == 0 ? lighter : light, 1 + rng.bounded(3.0), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x, y), QPointF(x + len, y - len * 0.28));
        }
        break;
    case Texture::dots:
        // Odd rows start 8 pixels in, which staggers the dots; both loops run past the edge so
        // that no border is left bare.
        for (int y = 0; y < kHeight + 16; y += 16)
            for (int x = (y / 16) % 2 * 8; x < kWidth + 16; x += 16) {
                // Dots grow from radius 1 at the left to about 5.5 at the right, still less than
                // half the 16-pixel spacing, so they do not touch.
                const double r = 1 + 4.5 * (double(x) / kWidth);
                p.setBrush(light);
                p.drawEllipse(QPointF(x, y), r, r);
            }
        break;
    case Texture::stars:
        for (int i = 0; i < 160; ++i) {
            // About nine in ten stars are small, 0.6 to 1.6; the rest are 1.8 to 3.2.
            const double r = rng.bounded(1.0) < 0.9 ? 0.6 + rng.bounded(1.0) : 1.8 + rng.bounded(1.4);
            p.setBrush(hsl(g.accentHue, 0.5, 0.9, 0.25 + rng.bounded(0.6)));
            p.drawEllipse(QPointF(rng.bounded(double(kWidth)), rng.bounded(double(kHeight))), r, r);
        }
        break;
    // The braces are required: without them later case labels would jump past the initialisation
    // of centre, which C++ rejects.
    case Texture::rings: {
        p.setBrush(Qt::NoBrush);
        const QPointF centre(kWidth * 0.74, kHeight * 0.42);
        for (int i = 1; i < 22; ++i) {
            p.setPen(QPen(i % 4 == 0 ? lighter : light, i % 4 == 0 ? 2 : 1));
            // The random part stays below 6 while the step is 19, so the rings are uneven but
            // never cross.
            const double r = i * 19 + rng.bounded(6.0);
            p.drawEllipse(centre, r * 1.15, r);
        }
        break;
    }
    case Texture::scratches:
        for (int i = 0; i < 70; ++i) {
            const QPointF a(rng.bounded(double(kWidth)), rng.bounded(double(kHeight)));
            // In radians, about 69 to 109 degrees, so the scratches lean a little to either side
            // of vertical.
            const double angle = 1.2 + rng.bounded(0.7);
            const double len = 20 + rng.bounded(160.0);
            p.setPen(QPen(i % 6 == 0 ? lighter : light, 0.6 + rng.bounded(1.6)));
            p.drawLine(a, a + QPointF(std::cos(angle) * len, std::sin(angle) * len));
        }
        break;
    case Texture::bokeh:
        for (int i = 0; i < 34; ++i) {
            const double r = 8 + rng.bounded(34.0);
            // Gradient and circle share centre and radius, and the last colour stop is fully
            // transparent, so the disc fades out without a hard rim.
            QRadialGradient glow(QPointF(rng.bounded(double(kWidth)), rng.bounded(double(kHeight))), r);
            glow.setColorAt(0, hsl(g.accentHue + rng.bounded(30.0) - 15, 0.8, 0.75, 0.22));
            glow.setColorAt(0.8, hsl(g.accentHue, 0.8, 0.7, 0.12));
            glow.setColorAt(1, hsl(g.accentHue, 0.8, 0.7, 0));
            p.setBrush(glow);
            p.drawEllipse(glow.center(), r, r);
        }
        break;
    case Texture::stripes:
        p.setBrush(light);
        // Each band leans right by the full picture height, at 45 degrees. Starting at -280 lets
        // the first band reach the top edge at x = 0; starting at 0 would leave the upper left
        // corner empty.
        for (int x = -kHeight; x < kWidth; x += 44) {
            QPainterPath band;
            band.moveTo(x, kHeight);
            band.lineTo(x + 18, kHeight);
            band.lineTo(x + 18 + kHeight, 0);
            band.lineTo(x + kHeight, 0);
            band.closeSubpath();
            p.drawPath(band);
        }
        break;
    case Texture::filmStrip:
        // The strips are 22 high and start at 18 and 240, so each lies 18 pixels from its edge.
        for (const double y : {18.0, kHeight - 40.0}) {
            // Set again for each strip, because the holes below change the brush.
            p.setBrush(hsl(g.hue, 0.2, 0.04, 0.55));
            p.drawRect(QRectF(0, y, kWidth, 22));
            p.setBrush(lighter);
            for (int x = 6; x < kWidth; x += 24)
                p.drawRoundedRect(QRectF(x, y + 6, 12, 10), 2, 2);
        }
        break;
    case Texture::equalizer:
        for (int x = 12; x < kWidth; x += 22) {
            const double h = 20 + rng.bounded(kHeight * 0.62);
            // With a step of 22, the remainder 12 comes back every 88 pixels, so every fourth bar
            // is brighter.
            p.setBrush(x % 88 == 12 ? lighter : light);
            // The bar runs 8 pixels below the picture, which hides its rounded lower corners.
            p.drawRoundedRect(QRectF(x, kHeight - h, 14, h + 8), 4, 4);
        }
        break;
    case Texture::rays: {
        const QPointF sun(kWidth * 0.78, kHeight * 0.78);
        p.setBrush(light);
        for (int i = 0; i < 18; ++i) {
            // Since y points down, angles from pi to two pi fan out above the sun. A ray begins
            // every 10 degrees and is 4.5 degrees wide.
            const double a0 = M_PI + i * (M_PI / 18);
            const double a1 = a0 + M_PI / 40;
            QPainterPath ray;
            ray.moveTo(sun);
            // A length of 900 exceeds the picture's diagonal of about 626, so the far ends of the
            // rays are never seen.
            ray.lineTo(sun + QPointF(std::cos(a0), std::sin(a0)) * 900);
            ray.lineTo(sun + QPointF(std::cos(a1), std::sin(a1)) * 900);
            ray.closeSubpath();
            p.drawPath(ray);
        }
        break;
    }
    case Texture::spotlight: {
        QPainterPath cone;
        // The tip lies 10 pixels above the picture and the base 10 below, so neither end of the
        // cone shows.
        cone.moveTo(kWidth * 0.70, -10);
        cone.lineTo(kWidth * 0.40, kHeight + 10);
        cone.lineTo(kWidth * 1.02, kHeight + 10);
        cone.closeSubpath();
        QLinearGradient fade(0, 0, 0, kHeight);
        fade.setColorAt(0, hsl(g.accentHue, 0.6, 0.85, 0.30));
        fade.setColorAt(1, hsl(g.accentHue, 0.6, 0.7, 0.04));
        p.setBrush(fade);
        p.drawPath(cone);
        break;
    }
    }
}

// An icon as a path, so it can be filled with a gradient and given a soft edge.
QPainterPath iconPath(const QString &name, double size)
{
    // main must have registered the font under this family name before any icon is drawn.
    QFont font(QStringLiteral("Material Icons Round"));
    font.setPixelSize(int(size));
    QPainterPath path;
    // The font's ligatures turn the whole name into a single glyph; a name it does not know would
    // stay as letters.
    path.addText(0, 0, font, name);
    // centre it on the origin
    const QRectF box = path.boundingRect();
    // With its middle on the origin, drawIcon can place the icon by its centre and turn it on the
    // spot.
    path.translate(-box.center());
    return path;
}

// Moves and turns the painter instead of the path, so shadow, gradient and outline all tilt with
// the icon. Saving and restoring the painter keeps that transform and the pens from reaching the
// next layer.
void drawIcon(QPainter &p, const Genre &g, const QString &name, QPointF at, double size, double angle, double alpha)
{
    const QPainterPath path = iconPath(name, size);
    p.save();
    p.translate(at);
    p.rotate(angle);
    // a soft shadow: a few widening dark strokes
    for (int i = 4; i >= 1; --i) {
        // Strokes 20, 15, 10 and 5 wide overlap, so the shadow is darkest along the outline and
        // thins outwards. Each is very faint: at alpha 0.92 it is int(16.56) = 16 out of 255.
        p.setPen(QPen(QColor(0, 0, 0, int(18 * alpha)), i * 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path.translated(6, 8));
    }
    const QRectF box = path.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, hsl(g.accentHue, 0.85, 0.82, alpha));
    fill.setColorAt(1, hsl(g.accentHue + 25, 0.75, 0.52, alpha));
    p.setPen(QPen(hsl(g.accentHue, 0.9, 0.92, alpha * 0.6), 1.2));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

QImage drawGenre(const Genre &g, bool series)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The seed depends only on id and kind, so a picture does not change when others are added or
    // reordered. Genre 35 gives 35 * 7919 + 3 = 277168 as a film and 277182 as a series.
    QRandomGenerator rng(quint32(g.id * 7919 + (series ? 17 : 3)));

    QLinearGradient base(0, 0, kWidth, kHeight);
    base.setColorAt(0, hsl(g.hue, 0.62, 0.30));
    base.setColorAt(0.55, hsl(g.hue + 15, 0.66, 0.17));
    base.setColorAt(1, hsl(g.hue + 30, 0.70, 0.08));
    p.fillRect(image.rect(), base);

    // Centred near the main icon, which is placed further left for series, so the light seems to
    // come from behind it.
    QRadialGradient bloom(QPointF(kWidth * (series ? 0.66 : 0.74), kHeight * 0.34), kWidth * 0.55);
    bloom.setColorAt(0, hsl(g.accentHue, 0.85, 0.62, 0.55));
    bloom.setColorAt(0.45, hsl(g.accentHue, 0.8, 0.45, 0.18));
    bloom.setColorAt(1, hsl(g.accentHue, 0.8, 0.4, 0));
    p.fillRect(image.rect(), bloom);

    drawTexture(p, g, rng);

    // the motif: the main icon large on the right, the others smaller around it
    const double mainX = kWidth * (series ? 0.70 : 0.76);
    // The two faint icons come before the main one, which covers them where they overlap. Their
    // tilts are random, from -14 to -6 and from 12 down to 4 degrees; the main icon's is fixed.
    drawIcon(p, g, g.icons.value(1), QPointF(mainX - 150, kHeight * 0.30), 92, -14 + rng.bounded(8.0), 0.35);
    drawIcon(p, g, g.icons.value(2), QPointF(mainX + 92, kHeight * 0.80), 70, 12 - rng.bounded(8.0), 0.30);
    drawIcon(p, g, g.icons.value(0), QPointF(mainX, kHeight * 0.50), 210, series ? 8 : -8, 0.92);

    // film grain
    for (int y = 0; y < kHeight; ++y) {
        // The cast relies on the RGB32 format, where each pixel is one 32-bit QRgb.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // Gives -7 to 7. The same amount goes to all three channels, so the grain changes
            // brightness and not the tint.
            const int n = int(rng.bounded(15)) - 7;
            const QRgb c = line[x];
            // Without the clamp a value could leave the byte range, as 250 + 7 = 257 would, and
            // wrap round to a dark pixel.
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }

    // Clear up to 55 percent of the 420-pixel radius, about 231 pixels, then darker towards the
    // rim. The farthest corner, lower left, is about 370 pixels away and gets a black of roughly
    // 110, not the full 150. Painted last, it dims the icons and the grain as well.
    QRadialGradient vignette(QPointF(kWidth * 0.6, kHeight * 0.45), kWidth * 0.75);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 150));
    p.fillRect(image.rect(), vignette);
    return image;
}

}  // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform when created. It replaces
    // any value from the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: tavoro_genre_artwork <icon font file> <output folder>\n";
        // Wrong usage exits with 2, every other failure with 1.
        return 2;
    }
    if (QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1])) < 0) {
        QTextStream(stderr) << "cannot load the icon font " << argv[1] << "\n";
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(out.path()))
        return 1;
    // a name the font does not know would be drawn as its letters: refuse it
    QFont font(QStringLiteral("Material Icons Round"));
    // At this size an icon is about 100 wide, while most names spelled out in letters are far
    // wider; 150 separates the two.
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    int failures = 0;
    for (const bool series : {false, true})
        for (const Genre &g : series ? seriesGenres() : movieGenres()) {
            for (const QString &icon : g.icons)
                if (metrics.horizontalAdvance(icon) > 150) {
                    QTextStream(stderr) << "no icon named " << icon << "\n";
                    // The picture is still drawn and saved; the count only makes the exit code 1.
                    // An icon used by several genres is reported for each of them.
                    ++failures;
                }
            const QString name = (series ? QStringLiteral("series_") : QStringLiteral("movie_")) + QString::number(g.id)
                                 + QStringLiteral(".jpg");
            // The prefix keeps apart ids found in both tables: series_35.jpg and movie_35.jpg.
            if (!drawGenre(g, series).save(out.filePath(name), "JPG", 80)) {
                QTextStream(stderr) << "cannot write " << name << "\n";
                // The loop goes on after an error, so one run reports every problem.
                ++failures;
            }
        }
    return failures == 0 ? 0 : 1;
}
