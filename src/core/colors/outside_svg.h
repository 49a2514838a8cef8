// Whether an SVG from outside draws only from its own bytes. Qt's SVG renderer follows an
// image's href to local files (and reads relative paths from the working folder), so outside
// SVG with any reference out of the document is not drawn at all.
#pragma once

#include <QByteArray>

namespace tavoro {

// False for a reference that leaves the document (href, url() or @import other than "#..."),
// entity declarations, scripts and foreign objects, and for bytes that do not parse.
bool isSelfContainedSvg(const QByteArray &bytes);

} // namespace tavoro
