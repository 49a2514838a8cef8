#pragma once

// The steps of provider-title cleaning, each taking the text so far and adding the tags it finds.

#include "vod_title_text.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro::vodtitle {

QString liftVodFlagTags(const QString &text, QStringList &tags);
// Prefix tags: "FR - ", "|EN| ", "(VOSTFR) ", "| FR HEVC |" ...
QString stripVodPrefixTags(QString text, QStringList &tags);
QString rewriteVodPipeYears(QString text);
QString stripVodLeadingShortPrefixes(QString text, QStringList &tags);
QString stripVodSubtitleMarkers(const QString &text, QStringList &tags);
QString stripVodSuffixTags(QString text, QStringList &tags);
QString stripVodParenthesizedSourceTags(const QString &text, QStringList &tags);

}  // namespace tavoro::vodtitle
