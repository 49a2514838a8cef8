/*
 * Gathers the regular expressions that recognise years, language codes, quality words and
 * separators in provider titles, all built together on the first call to get(). The cleaning steps
 * read capture groups by number, so group 1 of a prefix pattern has to stay the code they turn
 * into a tag. Some steps test a few characters before running a pattern; whoever widens such a
 * pattern must widen that test as well.
 */
#pragma once

// The patterns of provider-title cleaning, compiled once and shared by every thread.

#include "es_regex.h"

namespace tavoro::vodtitle {

struct VodTitlePatterns {
    using R = EsRegex;
    R yearStandalone{uR"(\b((?:19|20)\d{2})\b)"};
    R pipeDelimitedYear{uR"(\|\s*((?:19|20)\d{2})\s*\|)"};
    R trailingPipeYear{uR"(\|\s*((?:19|20)\d{2})\s*$)"};
    R trailingPipe{uR"(\|\s*$)"};
    R bareYear{uR"(^\(?(?:19|20)\d{2}\)?$)"};
    R flagEmoji{uR"([\u{1F1E6}-\u{1F1FF}]{2})", R::Unicode};
    R iptvPrefixTag{
        uR"(^\|?\s*(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|VF|VO|VOSTFR|MULTI|TRUEFRENCH|FRENCH|4K|UHD|HD|SD|FHD|1080P|720P|480P)\s*\|\s*)",
        R::CaseInsensitive};
    R iptvQualifiedPrefixTag{
        uR"(^\|\s*(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|4K|UHD)[\s\-]+([^|]{1,12}?)\s*\|\s*)",
        R::CaseInsensitive};
    R iptvParenPrefixTag{
        uR"(^\(\s*(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|VF|VO|VOSTFR|MULTI|SE|DK|NO|FI|GR|ENG|ITA|ESP)\s*\)\s*)",
        R::CaseInsensitive};
    // Case-sensitive, unlike the other prefix patterns, so a title opening with "It - " keeps its
    // first word. A plain hyphen or colon needs a blank on one side: "FR-CA: Title" yields the
    // groups FR and CA, while "FR-Title" does not match.
    R iptvDashPrefixTag{
        uR"(^(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|SE|DK|NO|FI|GR|CZ|BG|RO|HU|BR|IR|IN|PK|ALB|ENG)(?:-([A-Z]{2}))?(?:\s*[•●►▶»]\s*|\s+[-:]|[-:]\s)\s*)"};
    R prefixQualifierSeparator{uR"([\s\-]+)"};
    R leadingAlphanumPipe{uR"(^\|?\s*([A-Z0-9]{2,8})\s*\|\s*)", R::CaseInsensitive};
    R digitsOnlyToken{uR"(^\d+$)"};
    R seasonToken{uR"(^S\d{1,2}$)", R::CaseInsensitive};
    R subtitleMarker{uR"(\bsub[\s\-]*(ita|eng|en|fra|fr|esp|spa|es)\b)", R::CaseInsensitive};
    R trailingDashes{uR"([\s\-–]+$)"};
    R lowercaseLetter{uR"(\p{Ll})", R::Unicode};
    R anyLetter{uR"(\p{L})", R::Unicode};
    R nonLatinLetter{uR"((?!\p{Script=Latin})\p{L})", R::Unicode};
    R combiningMark{uR"(\p{M}+)", R::Unicode};
    R parenGroup{uR"(\(([^()]*)\))"};
    R parenGroupSeparator{uR"([\s,+/&]+)"};
    R bracketTags{uR"(\[([^\]]*)\])"};
    R emptyBracketGroup{uR"(\(\s*\)|\[\s*\])"};
    R qualityKeywords{
        uR"(\b(360p|480p|576p|720p|1080p|2160p|4320p|sd|hd|fhd|full\s*hd|4k|8k|uhd|hdr|hdr10|dolby|atmos|x264|x265|h\.?264|h\.?265|hevc|avc|webrip|web-?dl|brrip|bdrip|blu-?ray|dvdrip|hdtv|hdrip|remux|aac|dts|ac3|flac|mp3|truehd|mkv|mp4|avi|backup|back\s*up|bkp|server\s*\d+|srv\s*\d+)\b)",
        R::CaseInsensitive};
    R langKeywords{
        uR"(\b(french|fran[cç]ais|vostfr|vost|vff|vfq|vf|vo|multi|truefrench|english|german|deutsch|spanish|espa[nñ]ol|castellano|italian|italiano|portuguese|portugu[eê]s|arabic|arabe|turkish|hindi)\b)",
        R::CaseInsensitive};
    R leadingColons{uR"(^[:\s]+)"};
    // Letters and digits of other scripts are kept, but a Latin, Common or Inherited character
    // outside the listed set joins the separator run. Latin capitals are outside it, so text has
    // to be lower-cased before this is applied.
    R comparisonNonWordAnyScript{
        uR"((?:[^\p{L}\p{N}]|(?=[\p{Script=Latin}\p{Script=Common}\p{Script=Inherited}])[^a-z0-9àâäéèêëïîôùûüÿçœæ])+)",
        R::Unicode};
    R sxeCode{uR"(\bS(\d{1,2})\s*E(\d{1,3})\b)", R::CaseInsensitive};
    R nxCode{uR"(\b(\d{1,2})x(\d{1,3})\b)", R::CaseInsensitive};
    R leadingEpisodeMarker{uR"(^E\d+\s*[·.\-–—]\s*)", R::CaseInsensitive};
    R leadingSeparators{uR"(^[·.\-|–—:\s]+)"};

    static const VodTitlePatterns &get()
    {
        static const VodTitlePatterns p;
        return p;
    }
};
}  // namespace tavoro::vodtitle
