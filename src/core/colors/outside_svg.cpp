/*
 * Walks the SVG once as an XML stream and gives up at the first token that could pull in something
 * from elsewhere. Attribute values and text, which covers style sheets, go through the same
 * pattern test, while href has a stricter rule of its own.
 */
#include "outside_svg.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace tavoro {

namespace {

// url( followed by anything but a fragment of this document
bool referencesOutside(QStringView text)
{
    // The lookahead lets url(#a) through and catches url(a.png). Both patterns are static, so they
    // are compiled once.
    static const QRegularExpression outsideUrl(QStringLiteral("url\\s*\\(\\s*['\"]?\\s*(?!#)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression import(QStringLiteral("@import"), QRegularExpression::CaseInsensitiveOption);
    return outsideUrl.match(text).hasMatch() || import.match(text).hasMatch();
}

} // namespace

bool isSelfContainedSvg(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    bool sawSvg = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // A plain DOCTYPE passes; one whose text merely contains ENTITY is refused as well.
            if (!xml.entityDeclarations().isEmpty() || xml.text().contains(QLatin1String("ENTITY")))
                return false;
            break;
        case QXmlStreamReader::EntityReference: return false;
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.name();
            // XML names are case-sensitive: only an "svg" element is a drawing's root
            if (name == QLatin1String("svg"))
                sawSvg = true;
            if (name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("foreignObject"), Qt::CaseInsensitive) == 0)
                return false;
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                const QStringView value = a.value().trimmed();
                // name() leaves out the prefix, so xlink:href is caught too. An empty value or a
                // data: URI also fails, as neither starts with #.
                if (a.name().compare(QLatin1String("href"), Qt::CaseInsensitive) == 0 && !value.startsWith(u'#'))
                    return false;
                if (referencesOutside(value))
                    return false;
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (referencesOutside(xml.text()))
                return false;
            break;
        default: break;
        }
    }
    // Malformed XML ends the loop early through atEnd(), so the error has to be checked here.
    return sawSvg && !xml.hasError();
}

} // namespace tavoro
