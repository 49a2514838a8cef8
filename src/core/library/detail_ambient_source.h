// Which picture a detail page takes its ambient colour from. Once the page has settled on a
// picture it keeps it, so the colour does not flicker while better art arrives; it moves only to
// TMDB art (once) or from a poster to a backdrop.
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

// The first web URL of backdrop and poster (poster first unless fromBackdrop), trimmed and sized
// for colour extraction on the TMDB host; "" when neither is a web URL.
QString detailPaletteArtUrl(const std::optional<QString> &backdrop, const std::optional<QString> &poster, bool fromBackdrop);

class DetailAmbientSource {
public:
    // backdrop: the page's own backdrop (not a poster standing in for one).
    QString resolve(const std::optional<QString> &backdrop, const std::optional<QString> &poster, bool tintsFromBackdrop = true);
    void reset() { *this = DetailAmbientSource(); }

private:
    bool shouldTake(const QString &candidate, bool fromBackdrop) const;

    QString m_url;
    bool m_fromBackdrop{false};
};

} // namespace tavoro
