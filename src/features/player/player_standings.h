// The standings laid over a live channel opened for a sports match: whether the live bar offers
// the toggle (a live route with a standings competition, and a sports family that draws the
// table), the page that draws it, and where the card sits: at the right edge under the top bar,
// clear of the bottom bar; 548 px wide in the cinema chrome, the width less the insets in a
// compact portrait window, half of it in a compact landscape one.
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

namespace tavoro {

// The page of the standings card under qrc:/TavoroTV/; empty while no family serves one.
inline const auto playerStandingsPageProvider =
    fw::Provider<QString>([](fw::Ref &) { return QString(); }, {.name = "playerStandingsPageProvider"});

struct StandingsCardGeometry {
    double width{0};
    double top{0};
    double side{0};
    double bottomReserve{0};
    bool compact{false};
    bool operator==(const StandingsCardGeometry &) const = default;
};
// bottomInset: the window's own bottom inset (none on the desktop).
StandingsCardGeometry standingsCardGeometry(double windowWidth, double windowHeight, double topInset = 0, double bottomInset = 0);
bool standingsOffered(const QString &routeType, const QString &competition, const QString &page);

class PlayerStandingsPlacement : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double windowWidth MEMBER m_width NOTIFY changed)
    Q_PROPERTY(double windowHeight MEMBER m_height NOTIFY changed)
    Q_PROPERTY(QString routeType MEMBER m_routeType NOTIFY changed)
    Q_PROPERTY(QString competition MEMBER m_competition NOTIFY changed)
    Q_PROPERTY(QString page READ page CONSTANT)
    Q_PROPERTY(bool offered READ offered NOTIFY changed)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY changed)
    Q_PROPERTY(double topInset READ topInset NOTIFY changed)
    Q_PROPERTY(double sideInset READ sideInset NOTIFY changed)
    Q_PROPERTY(double bottomReserve READ bottomReserve NOTIFY changed)
    Q_PROPERTY(bool compact READ compact NOTIFY changed)

public:
    explicit PlayerStandingsPlacement(QObject *parent = nullptr);

    QString page() const { return m_page; }
    bool offered() const { return standingsOffered(m_routeType, m_competition, m_page); }
    double cardWidth() const { return geometry().width; }
    double topInset() const { return geometry().top; }
    double sideInset() const { return geometry().side; }
    double bottomReserve() const { return geometry().bottomReserve; }
    bool compact() const { return geometry().compact; }

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    StandingsCardGeometry geometry() const { return standingsCardGeometry(m_width, m_height); }

    double m_width{0};
    double m_height{0};
    QString m_routeType;
    QString m_competition;
    QString m_page;
};

} // namespace tavoro
