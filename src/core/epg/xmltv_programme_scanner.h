// The text scanner behind the XMLTV guide scan: it only looks for programme elements, reads their
// start, stop and channel attributes and, for programmes the filter wants, the first title and
// description. It works on the guide's UTF-8 bytes (all markup is ASCII) and decodes only the
// texts it keeps, so a character split across chunks is read whole. No XML parser is used.
#pragma once

#include "xmltv_guide_read.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <memory>
#include <optional>

namespace tavoro {

namespace xmltv_scan {
// "<programme" less one: what is kept of a chunk when no element is pending
inline constexpr qsizetype tailKept = 9;
// an element still open past this many bytes is given up and scanning goes on after its start
inline constexpr qsizetype maxElementBytes = 4 * 1024 * 1024;
} // namespace xmltv_scan

// "20260715210000 +0200" and its shorter forms, as a UTC instant; none when it does not start
// with at least twelve digits. Without an offset the time is UTC; trailing text is ignored.
std::optional<QDateTime> parseXmltvTime(QByteArrayView text);

// The inner text of the first `name` element of a programme body: CDATA as it is, otherwise
// with character and the basic named references replaced.
QString xmltvElementText(QByteArrayView body, QByteArrayView name);

class XmltvProgrammeScanner {
public:
    explicit XmltvProgrammeScanner(std::shared_ptr<const XmltvProgrammeFilter> filter);

    void add(QByteArrayView chunk);
    // The guide read so far; complete when a programme and, after the last one, the closing
    // "</tv>" were seen.
    XmltvGuideRead finish();

    qsizetype carried() const { return m_carry.size(); }
    // Elements given up because they never closed within maxElementBytes.
    int skippedElements() const { return m_skipped; }

private:
    qsizetype scan(QByteArrayView text);
    void element(QByteArrayView attributes, QByteArrayView body);

    std::shared_ptr<const XmltvProgrammeFilter> m_filter;
    QList<XmltvProgramme> m_programmes;
    QByteArray m_carry;
    // the last programme's channel attribute and the id made of it
    QByteArray m_channelBytes;
    QString m_channelId;
    bool m_hasChannel{false};
    QString m_scratch;
    bool m_sawProgramme{false};
    bool m_sawEnd{false};
    int m_skipped{0};
};

} // namespace tavoro
