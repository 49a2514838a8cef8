// The hub's marks as its QML draws them: a Formula 1 team's badge, a competition's emblem and
// the note beside it, a sport's glyph, the page's tint, and the one way an outside crest
// address becomes an image source.
#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class SportsMarks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SportsMarks(QObject *parent = nullptr) : QObject(parent) {}

    // {known, logo (qrc URL), colour, darkColour, letter}
    Q_INVOKABLE static QVariantMap teamBadge(const QString &team);
    // The team's bright colour, transparent for a team without identity.
    Q_INVOKABLE static QColor teamColour(const QString &team);
    Q_INVOKABLE static bool leagueHas(const QString &competition, const QString &emblem);
    // The app's emblem of the competition spells its name (a wordmark): shown without the name.
    Q_INVOKABLE static bool spellsName(const QString &competition);
    // The qrc path of the app's emblem of the competition for SportsInkImage; empty without one.
    Q_INVOKABLE static QString emblemAsset(const QString &competition);
    Q_INVOKABLE static QString monogram(const QString &competition);
    // The note, without the name the emblem beside it already spells; empty when nothing is left.
    Q_INVOKABLE static QString noteBeside(const QString &competition, const QString &note);
    // {asset (qrc path for SportsInkImage, empty without one), source (outside image source,
    // empty without one), width, height}
    Q_INVOKABLE static QVariantMap leagueMark(const QString &competition, const QString &emblem, double size, bool wide);
    // {asset, icon, width, height}; an unknown sport gets the football icon.
    Q_INVOKABLE static QVariantMap sportGlyph(const QString &sport, double size);
    Q_INVOKABLE static QString ownLeague(const QString &sport);
    // {upper, lower}: the page's wash for a sport and its chosen competition, pastel when light.
    Q_INVOKABLE static QVariantMap tint(const QString &sport, const QString &competition, bool light);
    // sportsImageSource of the address.
    Q_INVOKABLE static QString crestSource(const QString &address);
    // The fabric background's fragment program; tests name one that cannot load.
    Q_INVOKABLE static QString fabricProgram();
    // Whether the program at url (qrc: or a file) is there to be read: a missing one is never
    // handed to a shader effect, which Qt 6.4 can bring down on the render thread.
    Q_INVOKABLE static bool programPresent(const QString &url);
    static void setFabricProgram(const QString &url);
};

// The qrc path of one of the sports assets ("assets/icons/...").
QString sportsAssetUrl(const QString &asset);
// Every crest, flag and emblem address the sports screens hand to an image: our own sports
// assets as they are, a web address through the poster source ("image://poster/..."), which
// refuses SVG reaching beyond its own bytes; anything else (file:, data:, javascript:, a
// bare path) gives an empty source.
QString sportsImageSource(const QString &address);

} // namespace tavoro
