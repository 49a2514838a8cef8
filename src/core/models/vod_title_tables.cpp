/*
 * Supplies the fixed vocabulary of title cleaning: which tag a flag, subtitle word or language
 * word stands for, and which codes count as suffixes. Every table is a local static built on first
 * use, so the references handed out remain valid while the program runs normally. Lookups are
 * case-sensitive, with words stored in lower case and codes in capitals; some functions convert
 * their argument, others leave that to the caller.
 */
#include "vod_title_tables.h"

namespace tavoro::vodtitle {

// Keys are countries and values are tags, so the same letters can differ in meaning: the key AR
// (Argentina) gives ES, while SA gives the tag AR.
const QHash<QString, QString> &vodFlagLanguages()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char16_t *> countries, const char16_t *lang) {
            for (const auto *c : countries)
                t.insert(QString::fromUtf16(c), QString::fromUtf16(lang));
        };
        add({u"FR"}, u"FR");
        add({u"GB", u"US", u"AU", u"IE"}, u"EN");
        add({u"IT"}, u"IT");
        add({u"ES", u"MX", u"AR", u"CO", u"CL"}, u"ES");
        add({u"DE", u"AT"}, u"DE");
        add({u"PT", u"BR"}, u"PT");
        add({u"NL"}, u"NL");
        add({u"PL"}, u"PL");
        add({u"TR"}, u"TR");
        add({u"RU"}, u"RU");
        add({u"SA", u"AE", u"EG", u"MA", u"DZ", u"TN"}, u"AR");
        // From here to GR the country code itself is the tag, spelled as in the bracketed prefix
        // pattern, so a flag and a written "(SE)" yield the same tag.
        add({u"SE"}, u"SE");
        add({u"DK"}, u"DK");
        add({u"NO"}, u"NO");
        add({u"FI"}, u"FI");
        add({u"GR"}, u"GR");
        add({u"JP"}, u"JA");
        add({u"KR"}, u"KO");
        add({u"CN"}, u"ZH");
        add({u"IN"}, u"HI");
        return t;
    }();
    return table;
}

QString vodSubtitleCode(const QString &word)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("ita"), QStringLiteral("IT")}, {QStringLiteral("eng"), QStringLiteral("EN")},
        {QStringLiteral("en"), QStringLiteral("EN")},  {QStringLiteral("fra"), QStringLiteral("FR")},
        {QStringLiteral("fr"), QStringLiteral("FR")},  {QStringLiteral("esp"), QStringLiteral("ES")},
        {QStringLiteral("spa"), QStringLiteral("ES")}, {QStringLiteral("es"), QStringLiteral("ES")},
    };
    // A word outside the table gives a null string, which would leave the caller's tag as a bare
    // "VOST". The keys therefore have to cover every alternative of the subtitleMarker group.
    return table.value(word.toLower());
}

// Holds fewer words than isVodLanguageKeyword(): vost, vff and vfq have no entry, and users of
// this table fall back to the word in capitals.
const QHash<QString, QString> &vodLanguageKeywordTags()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char16_t *> words, const char16_t *tag) {
            for (const auto *w : words)
                t.insert(QString::fromUtf16(w), QString::fromUtf16(tag));
        };
        add({u"french", u"français", u"francais", u"truefrench"}, u"FR");
        add({u"vf"}, u"VF");
        add({u"vostfr"}, u"VOSTFR");
        add({u"vo"}, u"VO");
        add({u"multi"}, u"MULTI");
        add({u"english"}, u"EN");
        add({u"german", u"deutsch"}, u"DE");
        add({u"spanish", u"español", u"espanol", u"castellano"}, u"ES");
        add({u"italian", u"italiano"}, u"IT");
        add({u"portuguese", u"português", u"portugues"}, u"PT");
        add({u"arabic", u"arabe"}, u"AR");
        add({u"turkish"}, u"TR");
        add({u"hindi"}, u"HI");
        return t;
    }();
    return table;
}

QString vodLanguageTagFor(const QString &matched)
{
    // Lower-cased for the lookup only: "Deutsch" gives DE, while "vff" is not found and comes back
    // as "VFF".
    const QString lower = matched.toLower();
    const auto it = vodLanguageKeywordTags().constFind(lower);
    return it != vodLanguageKeywordTags().constEnd() ? *it : matched.toUpper();
}

// Expects a piece already in lower case; "French" would not be found. The source-group check
// lower-cases the whole group before splitting it.
bool isVodLanguageKeyword(const QString &lowerPiece)
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const auto *w : {u"french", u"français", u"francais", u"vostfr", u"vost", u"vff", u"vfq", u"vf",
                              u"vo", u"multi", u"truefrench", u"english", u"german", u"deutsch", u"spanish",
                              u"español", u"espanol", u"castellano", u"italian", u"italiano", u"portuguese",
                              u"português", u"portugues", u"arabic", u"arabe", u"turkish", u"hindi"})
            s.insert(QString::fromUtf16(w));
        return s;
    }();
    return words.contains(lowerPiece);
}

bool isIndianLanguageWord(const QString &lowerPiece)
{
    // Hindi is left to the general keywords, so "(Hindi)" alone is no source group, while "(Hindi
    // + Tamil)" is one and gives HI and TAMIL. vodMayHoldIndianLanguage() repeats this list: a
    // word added only here would be missed in an ASCII title that names no other of these
    // languages.
    static const QSet<QString> words{QStringLiteral("tamil"),   QStringLiteral("telugu"),  QStringLiteral("kannada"),
                                     QStringLiteral("malayalam"), QStringLiteral("bengali"), QStringLiteral("bangla"),
                                     QStringLiteral("marathi"), QStringLiteral("punjabi"), QStringLiteral("gujarati"),
                                     QStringLiteral("urdu")};
    return words.contains(lowerPiece);
}

const QSet<QString> &vodSpacedSuffixCodes()
{
    // Compared as written, so "Title fr" keeps its ending. The suffix search reads runs of two to
    // six capitals after a blank; a code of any other length would never be found.
    static const QSet<QString> codes{
        QStringLiteral("FR"),  QStringLiteral("EN"),  QStringLiteral("ENG"), QStringLiteral("DE"),
        QStringLiteral("ES"),  QStringLiteral("ESP"), QStringLiteral("IT"),  QStringLiteral("PT"),
        QStringLiteral("NL"),  QStringLiteral("TR"),  QStringLiteral("PL"),  QStringLiteral("RU"),
        QStringLiteral("AR"),  QStringLiteral("SE"),  QStringLiteral("NO"),  QStringLiteral("DK"),
        QStringLiteral("GR"),  QStringLiteral("IR"),  QStringLiteral("ALB"), QStringLiteral("ITA"),
        QStringLiteral("LAT"), QStringLiteral("LATINO")};
    return codes;
}

const QSet<QString> &vodGluedSuffixCodes()
{
    static const QSet<QString> codes = [] {
        // Starts from a copy of the spaced codes. The additions count only after an underscore or
        // hyphen: "Title_SUBS" loses its ending and gains the tag SUBS, while "Title SUBS" stays
        // as it is. The glued form reads two to five letters.
        QSet<QString> s = vodSpacedSuffixCodes();
        for (const auto *c : {u"IND", u"QB", u"SUB", u"SUBS", u"MSUB", u"MSUBS", u"ESUB"})
            s.insert(QString::fromUtf16(c));
        return s;
    }();
    return codes;
}

const EsWordGate &vodQualityKeywordGate()
{
    // The entries follow the alternatives of qualityKeywords. Where that pattern allows a
    // separator, both the first part and the joined spelling are listed: "full" and "fullhd", "h"
    // and "h264", "blu" and "bluray". A keyword added to the pattern needs its entry here. The
    // second list names the two words that the pattern follows with a number.
    static const EsWordGate gate(
        {u"360p", u"480p", u"576p", u"720p", u"1080p", u"2160p", u"4320p", u"sd", u"hd", u"fhd", u"full", u"fullhd",
         u"4k", u"8k", u"uhd", u"hdr", u"hdr10", u"dolby", u"atmos", u"x264", u"x265", u"h", u"h264", u"h265", u"hevc",
         u"avc", u"webrip", u"web", u"webdl", u"brrip", u"bdrip", u"blu", u"bluray", u"dvdrip", u"hdtv", u"hdrip",
         u"remux", u"aac", u"dts", u"ac3", u"flac", u"mp3", u"truehd", u"mkv", u"mp4", u"avi", u"backup", u"back",
         u"bkp", u"server", u"srv"},
        {u"server", u"srv"});
    return gate;
}

const EsWordGate &vodLanguageKeywordGate()
{
    // Follows langKeywords in the same way; for words the pattern accepts with or without an
    // accent, only the plain spelling is listed, such as "francais" and "espanol".
    static const EsWordGate gate({u"french", u"francais", u"vostfr", u"vost", u"vff", u"vfq", u"vf", u"vo", u"multi",
                                  u"truefrench", u"english", u"german", u"deutsch", u"spanish", u"espanol",
                                  u"castellano", u"italian", u"italiano", u"portuguese", u"portugues", u"arabic",
                                  u"arabe", u"turkish", u"hindi"});
    return gate;
}
}  // namespace tavoro::vodtitle
