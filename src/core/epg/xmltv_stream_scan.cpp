/*
 * Runs XmltvProgrammeScanner behind the shared stream feeder: the feeder hands each downloaded
 * chunk to XmltvScanWork::add, and the guide from finish becomes the result that scanXmltvStream
 * returns.
 */
#include "xmltv_stream_scan.h"

#include "core/api/xtream_stream_feeder.h"
#include "xmltv_programme_scanner.h"

#include <stdexcept>

namespace tavoro {

namespace {

// The scanner as the feeder's worker state; its own failures carry the reader's prefix.
class XmltvScanWork {
public:
    explicit XmltvScanWork(std::shared_ptr<const XmltvProgrammeFilter> filter) : m_scanner(std::move(filter)) {}
    void add(const QByteArray &chunk)
    {
        try {
            m_scanner.add(chunk);
        } catch (const std::exception &e) {
            // Rethrown as a plain runtime_error, so the original exception type is lost and only
            // its text, after the prefix, tells callers what went wrong.
            throw std::runtime_error(std::string("XMLTV reader failed: ") + e.what());
        }
    }
    XmltvGuideRead finish() { return m_scanner.finish(); }

private:
    XmltvProgrammeScanner m_scanner;
};

} // namespace

QCoro::Task<XmltvGuideRead> scanXmltvStream(std::shared_ptr<XtreamByteStream> stream,
                                            std::shared_ptr<const XmltvProgrammeFilter> filter,
                                            fw::CancelToken cancel, qint64 capBytes)
{
    XtreamStreamFeed feed;
    feed.cancel = cancel;
    // Supplies the error the task fails with on a cancel, so callers can tell it from a failed
    // read.
    feed.cancelled = [] { return std::make_exception_ptr(XmltvScanCancelled()); };
    auto scanning = feedXtreamStreamToWorker<XmltvScanWork, XmltvGuideRead>(
        std::move(stream), QStringLiteral("xmltv_scan"), [filter] { return std::make_unique<XmltvScanWork>(filter); },
        capBytes, std::move(feed));
    co_return co_await scanning;
}

} // namespace tavoro
