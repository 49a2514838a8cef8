// XMLTV guides: the scanner finds the same programmes whatever the chunking, and its time and
// text readers take any bytes.

#include "core/epg/xmltv_programme_scanner.h"
#include "fuzz_support.h"

using namespace tavoro;

namespace {

// Accepts whatever the scanner offers, so the scan's result holds its findings unfiltered and two
// scans can be compared in full. An empty channel or an invalid time aborts.
class KeepEvery : public XmltvProgrammeFilter {
public:
    bool wants(const QString &channel, const QDateTime &start, const QDateTime &stop) const override
    {
        fuzz::check(!channel.isEmpty() && start.isValid() && stop.isValid(), "the filter sees whole programmes");
        return true;
    }
    std::optional<XmltvProgramme> keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                       const QString &text) const override
    {
        return XmltvProgramme{channel, start, stop, text};
    }
};

// Each call builds its own scanner, so nothing carries over between scans. The pieces are views,
// and the caller's bytes must stay alive until it returns.
XmltvGuideRead scan(const QList<QByteArrayView> &pieces)
{
    XmltvProgrammeScanner scanner(std::make_shared<KeepEvery>());
    for (const QByteArrayView piece : pieces)
        scanner.add(piece);
    return scanner.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray guide = fuzz::bytes(data, size);
    const QByteArrayView view(guide);
    // The cut can fall anywhere from 0 to the size, within a tag too: a 100-byte guide starting
    // with '<' (60) is cut at 60 % 101 = 60.
    const qsizetype cut = size ? qsizetype(data[0]) % (guide.size() + 1) : 0;
    const XmltvGuideRead whole = scan({view});
    const XmltvGuideRead two = scan({view.first(cut), view.sliced(cut)});
    fuzz::check(whole.programmes == two.programmes, "same programmes whatever the cut");
    fuzz::check(whole.complete == two.complete, "same end whatever the cut");
    // The results of these last two calls are dropped; they only have to return.
    parseXmltvTime(view);
    xmltvElementText(view, "title");
    return 0;
}
