// Reads a provider's full XMLTV guide as it downloads: the bytes go to a worker ("xmltv_scan")
// that scans them for programme elements and keeps what the filter accepts. No document tree and
// no full copy of the guide is ever built; a few chunks at most are in flight.
#pragma once

#include "core/api/xtream_byte_stream.h"
#include "framework/cancel_token.h"
#include "xmltv_guide_read.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavoro {

namespace xmltv_scan {
inline constexpr qint64 sizeCap = 0x18000000; // 384 MiB of the byte stream
} // namespace xmltv_scan

// Fails with XmltvScanCancelled when `cancel` fires, XtreamResponseTooLargeException past the cap,
// "XMLTV reader failed: " and the worker's error, or the stream's own failure. The download is
// released and the worker stopped on every outcome.
QCoro::Task<XmltvGuideRead> scanXmltvStream(std::shared_ptr<XtreamByteStream> stream,
                                            std::shared_ptr<const XmltvProgrammeFilter> filter,
                                            fw::CancelToken cancel = {}, qint64 capBytes = xmltv_scan::sizeCap);

} // namespace tavoro
