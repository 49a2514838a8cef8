// What a scan of a provider's XMLTV guide gives: the programmes a filter kept, in document order,
// and whether the guide was read to its end. The sports guide supplies the filter.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace tavoro {

struct XmltvProgramme {
    QString channel; // the "channel" attribute, trimmed and lower-cased
    QDateTime start; // UTC
    QDateTime stop;  // UTC
    QString text;    // made by the filter from the title and the description

    bool operator==(const XmltvProgramme &) const = default;
};

} // namespace tavoro

// moved by memcpy when a long programme list grows
Q_DECLARE_TYPEINFO(tavoro::XmltvProgramme, Q_RELOCATABLE_TYPE);

namespace tavoro {

struct XmltvGuideRead {
    QList<XmltvProgramme> programmes;
    bool complete{false};
};

// Runs on the scanning worker: holds plain data only and is not changed while a scan runs.
class XmltvProgrammeFilter {
public:
    virtual ~XmltvProgrammeFilter() = default;
    // A cheap test before the title and description are cut out.
    virtual bool wants(const QString &channel, const QDateTime &start, const QDateTime &stop) const = 0;
    // The programme to add, or none. `text` is the title, a space and the description, trimmed.
    virtual std::optional<XmltvProgramme> keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                               const QString &text) const = 0;
};

class XmltvScanCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "XmltvScanCancelled"; }
};

} // namespace tavoro
