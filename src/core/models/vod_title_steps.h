#pragma once

// The steps of provider-title cleaning, each taking the text so far and adding the tags it finds.

#include "vod_title_text.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro::vodtitle {

QString liftVodFlagTags(const QString &text, VodTagList &tags);
// Prefix tags: "FR - ", "|EN| ", "(VOSTFR) ", "| FR HEVC |" ...
QString stripVodPrefixTags(const QString &original, VodTagList &tags);
QString rewriteVodPipeYears(QString text);
QString stripVodLeadingShortPrefixes(const QString &original, VodTagList &tags);
QString stripVodSubtitleMarkers(const QString &text, VodTagList &tags);
QString stripVodSuffixTags(QString text, VodTagList &tags);
QString stripVodParenthesizedSourceTags(const QString &text, VodTagList &tags);
// Whether a text may name an Indian language, which a source group needs: outside ASCII always,
// in ASCII when one of the languages' names is in it in any case.
bool vodMayHoldIndianLanguage(QStringView text);

}  // namespace tavoro::vodtitle
