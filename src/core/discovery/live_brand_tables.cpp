/*
 * Keeps the channel brands of ten markets in one constant hash and answers lookups by market code
 * and theme. The popular and theme lookups both go through the same function-local table, built on
 * the first call, and hand out references into it, so no list is copied. A code the table lacks
 * leads to a shared empty list. The market codes and the scope tags are kept apart from the table,
 * so a new market touches more than one place.
 */
#include "live_brand_tables.h"

#include <QHash>

namespace tavoro {

namespace {

// The value stored under one market code. It is an aggregate without constructors, so the table
// can be written as nested braces: first the popular list, then the group of theme lists.
// Reordering the members changes what those braces fill.
struct MarketBrands {
    // The list is handed out as written, so the position of a name is its rank: for "fr", TF1
    // comes before France 2. A brand may stand here and in a theme as well, as BFM TV does.
    QStringList popular;
    // Indexed by the enumerator's number: news 0, sport 1, movies 2, kids 3, documentaries 4. The
    // size isn't tied to the enum, so a sixth theme needs a larger array and one more list in each
    // entry. A list missing at the end of an entry compiles and just stays empty.
    QStringList themes[5]; // in LiveChannelTheme order
};

// Being a function-local static, the hash exists by the time it is first asked for, even from
// another source file's start-up code. C++ lets one thread build it while others wait. Afterwards
// it is only read, so lookups from several threads need no lock.
const QHash<QString, MarketBrands> &brandTable()
{
    // QString reads these literals as UTF-8, so the accents in names like Eén or Télétoon+ depend
    // on this file staying UTF-8. Spellings belong to the market: "us" has ESPN2 where "nl" has
    // ESPN 2. One channel may be listed under two spellings, such as 13ème Rue and 13e Rue. The
    // lists of an entry are told apart by position alone, so two swapped theme lists still compile
    // and would put, say, sport channels under movies.
    static const QHash<QString, MarketBrands> table{
        {"fr",
         {{"TF1", "France 2", "France 3", "Canal+", "France 5", "M6", "Arte", "LCP", "W9", "TMC", "TFX", "Gulli", "France 4",
           "BFM TV", "CNews", "LCI", "Franceinfo", "CStar", "T18", "Novo19", "TF1 Séries Films", "L'Équipe", "6ter",
           "RMC Story", "RMC Découverte", "Chérie 25", "Paris Première", "Canal+ Sport", "Canal+ Foot", "Canal+ Cinéma",
           "Canal+ Cinémas", "Canal+ Séries", "beIN Sports 1", "RMC Sport 1", "Eurosport 1", "TV5Monde"},
          {{"BFM TV", "Franceinfo", "CNews", "LCI", "France 24", "BFM Business", "Euronews", "i24News", "LCP", "Public Sénat"},
           {"Canal+ Sport", "Canal+ Foot", "Canal+ Sport 360", "beIN Sports 1", "beIN Sports 2", "beIN Sports 3", "Ligue 1+",
            "RMC Sport 1", "RMC Sport 2", "Eurosport 1", "Eurosport 2", "L'Équipe", "L'Équipe 21", "Infosport+", "Equidia",
            "Automoto", "Golf+", "Sport en France"},
           {"Canal+ Cinéma", "Canal+ Cinémas", "Canal+ Grand Écran", "Canal+ Séries", "Ciné+ Premier", "Ciné+ OCS",
            "Ciné+ Frisson", "Ciné+ Émotion", "Ciné+ Family", "Ciné+ Famiz", "Ciné+ Classic", "Ciné+ Festival",
            "Ciné+ Western", "OCS Max", "OCS City", "OCS Choc", "OCS Géants", "TF1 Séries Films", "Paramount Network",
            "Paramount Channel", "Paramount Network Décalé", "TCM Cinéma", "Action", "Polar+", "Warner TV", "Série Club",
            "13ème Rue", "13e Rue", "Syfy", "Comédie+", "TV Breizh", "RTL9", "AB1"},
           {"Gulli", "Disney Channel", "Disney Junior", "Tiji", "Canal J", "Piwi+", "Télétoon+", "Nickelodeon",
            "Nickelodeon Junior", "Nickelodeon 4Teen", "Cartoon Network", "Cartoonito", "Boomerang", "Boing", "Canal+ Kids",
            "Mangas", "J-One", "Game One"},
           {"RMC Découverte", "National Geographic", "National Geo", "Nat Geo Wild", "Discovery Channel",
            "Discovery Investigation", "Canal+ Docs", "Planète+", "Planète+ Aventure", "Planète+ Crime", "Ushuaïa TV",
            "Histoire TV", "Toute l'Histoire", "Science & Vie TV", "Animaux", "Trek", "Seasons", "Museum TV", "Museum",
            "Crime District", "Chasse & Pêche", "Montagne TV"}}}},
        {"be",
         {{"La Une", "Tipik", "La Trois", "RTL TVI", "Club RTL", "Plug RTL", "LN24", "AB3", "Eén", "Canvas", "VTM", "Play4",
           "VTM 2", "Ketnet"},
          {{"LN24", "RTL Info", "BX1", "VRT NWS", "Euronews", "France 24", "BFM TV"},
           {"Eleven Sports 1", "Eleven Sports 2", "Eleven Sports 3", "Play Sports 1", "Play Sports 2", "Play Sports 3",
            "VOO Sport World 1", "VOO Sport World 2", "Club RTL", "Eurosport 1", "Eurosport 2", "RMC Sport 1",
            "beIN Sports 1", "Canal+ Sport", "Tipik"},
           {"Be 1", "Be Séries", "Be Ciné", "Play4", "Play5", "Play Crime", "VTM 3", "Plug RTL", "AB3", "ABXplore",
            "Ciné+ Premier", "OCS Max", "Paramount Network", "TCM Cinéma"},
           {"Ketnet", "Kadet", "Studio 100 TV", "Nickelodeon", "Nick Jr", "Disney Channel", "Disney Junior",
            "Cartoon Network", "Boomerang", "Gulli", "Tiji"},
           {"National Geographic", "Nat Geo Wild", "Discovery Channel", "Histoire TV", "Ushuaïa TV", "Planète+",
            "Animal Planet", "RMC Découverte"}}}},
        {"ch",
         {{"RTS 1", "RTS Un", "RTS 2", "RTS Deux", "SRF 1", "SRF zwei", "SRF info", "RSI LA 1", "RSI LA 2", "TV24"},
          {{"SRF info", "RTS Info", "Blick TV", "TeleZüri", "CNN International"},
           {"Blue Sport 1", "Blue Sport 2", "MySports One", "MySports", "Teleclub Sport 1", "Teleclub Sport 2",
            "Eurosport 1", "Eurosport 2", "RSI LA 2", "Sport1", "SRF zwei"},
           {"Teleclub Premium", "Teleclub Zoom", "Blue Zoom", "3+", "4+", "5+", "6+", "TV25", "S1", "Sky Show"},
           {"Nickelodeon", "Nick Jr", "Disney Channel", "Super RTL", "KiKA", "Cartoon Network", "Boomerang"},
           {"National Geographic", "Discovery Channel", "Animal Planet", "History", "Spiegel Geschichte", "ZDFinfo"}}}},
        {"es",
         {{"La 1", "La 2", "Antena 3", "Cuatro", "Telecinco", "laSexta", "24h", "Clan", "Teledeporte", "Neox", "Nova", "FDF",
           "Atreseries", "Divinity", "Energy", "Movistar Plus+"},
          {{"24h", "Euronews", "CNN International", "France 24", "BBC World News", "Al Jazeera English", "Telemadrid"},
           {"Teledeporte", "DAZN 1", "DAZN 2", "DAZN 3", "DAZN 4", "DAZN LaLiga", "DAZN F1", "M+ LaLiga", "M+ LaLiga 2",
            "M+ Liga de Campeones", "M+ Liga de Campeones 2", "M+ Deportes", "M+ Deportes 2", "M+ Golf", "M+ Vamos",
            "Movistar LaLiga", "Movistar Liga de Campeones", "Eurosport 1", "Eurosport 2", "GOL", "Real Madrid TV",
            "Barça TV"},
           {"M+ Estrenos", "M+ Estrenos 2", "M+ Cine Español", "M+ Clásicos", "M+ Acción", "M+ Comedia", "M+ Drama",
            "M+ Suspense", "M+ Indie", "M+ Series", "M+ Series 2", "M+ Hits", "M+ Originales", "Atreseries", "FDF",
            "Divinity", "Nova", "Neox", "Paramount Network", "TCM", "AMC", "Calle 13", "Cosmo", "Fox", "AXN", "Warner TV",
            "Syfy", "Comedy Central"},
           {"Clan", "Boing", "Disney Channel", "Disney Junior", "Nickelodeon", "Nick Jr", "Cartoon Network", "Cartoonito",
            "Baby TV", "Canal Panda", "Dreamworks", "Boomerang"},
           {"La 2", "DMAX", "National Geographic", "Nat Geo Wild", "Discovery Channel", "Historia", "Odisea",
            "M+ Documentales", "Be Mad", "Viajar", "Crimen + Investigación", "Animal Planet", "Iberalia TV", "Somos"}}}},
        {"it",
         {{"Rai 1", "Rai 2", "Rai 3", "Rete 4", "Canale 5", "Italia 1", "LA7", "TV8", "Nove", "Rai 4", "Iris", "Rai Movie",
           "Rai News 24", "Real Time", "DMAX", "Sky TG24"},
          {{"Rai News 24", "Sky TG24", "TGCom24", "Euronews", "CNN International", "BBC World News", "Class CNBC"},
           {"Rai Sport", "Sky Sport Uno", "Sky Sport Calcio", "Sky Sport Arena", "Sky Sport F1", "Sky Sport MotoGP",
            "Sky Sport Tennis", "Sky Sport 24", "Sky Sport Max", "Sky Sport NBA", "DAZN 1", "DAZN 2", "Eurosport 1",
            "Eurosport 2", "Sportitalia", "Inter TV", "Milan TV", "Supertennis"},
           {"Sky Cinema Uno", "Sky Cinema Due", "Sky Cinema Collection", "Sky Cinema Family", "Sky Cinema Action",
            "Sky Cinema Suspense", "Sky Cinema Romance", "Sky Cinema Drama", "Sky Cinema Comedy", "Sky Atlantic",
            "Sky Serie", "Sky Uno", "Rai Movie", "Rai 4", "Iris", "Cine34", "Paramount Network", "La5", "Italia 2",
            "Top Crime", "Giallo", "Mediaset Extra", "Twentyseven", "20 Mediaset"},
           {"Rai Yoyo", "Rai Gulp", "Boing", "Cartoonito", "Frisbee", "K2", "Super!", "DeA Kids", "DeA Junior",
            "Nickelodeon", "Nick Jr", "Cartoon Network", "Boomerang", "Disney Junior"},
           {"Rai Storia", "Rai 5", "Focus", "DMAX", "Real Time", "National Geographic", "Nat Geo Wild",
            "Discovery Channel", "History", "Sky Documentaries", "Sky Nature", "Sky Arte", "Animal Planet"}}}},
        {"de",
         {{"Das Erste", "ZDF", "RTL", "Sat.1", "ProSieben", "VOX", "kabel eins", "RTLZWEI", "3sat", "ZDFneo", "n-tv", "WELT",
           "tagesschau24", "phoenix", "KiKA"},
          {{"tagesschau24", "n-tv", "WELT", "phoenix", "BILD", "Euronews", "CNN International", "BBC World News",
            "Bloomberg"},
           {"Sky Sport Bundesliga", "Sky Sport Top Event", "Sky Sport Premier League", "Sky Sport Mix", "Sky Sport News",
            "Sky Sport F1", "Sky Sport Tennis", "Sport1", "Sport1+", "DAZN 1", "DAZN 2", "Eurosport 1", "Eurosport 2",
            "Magenta Sport", "sportdigital Fussball", "MotorVision TV"},
           {"Sky Cinema Premieren", "Sky Cinema Action", "Sky Cinema Family", "Sky Cinema Classics",
            "Sky Cinema Highlights", "Sky Cinema Special", "Sky Atlantic", "Sky One", "Sky Krimi", "Sky Comedy",
            "Sky Showcase", "TNT Serie", "TNT Film", "TNT Comedy", "AXN", "Universal TV", "13th Street", "Syfy",
            "Warner TV Serie", "Warner TV Film", "Kinowelt", "Romance TV", "Tele 5", "sixx", "ProSieben MAXX",
            "kabel eins classics", "Nitro", "One"},
           {"KiKA", "Super RTL", "Toggo plus", "Nickelodeon", "Nick Jr", "Disney Channel", "Disney Junior",
            "Cartoon Network", "Boomerang", "Cartoonito", "Junior"},
           {"ZDFinfo", "ARD alpha", "N24 Doku", "Kabel Eins Doku", "DMAX", "TLC", "National Geographic", "Nat Geo Wild",
            "Discovery Channel", "Discovery HD", "History", "Spiegel Geschichte", "Spiegel TV Wissen", "Curiosity Channel",
            "Animal Planet", "Planet", "Crime + Investigation"}}}},
        {"gb",
         {{"BBC One", "BBC Two", "ITV1", "Channel 4", "Channel 5", "BBC Three", "BBC Four", "ITV2", "E4", "Film4", "More4",
           "Dave", "BBC News", "Sky News", "Sky Atlantic", "Sky Sports Main Event", "Sky Sports Premier League",
           "TNT Sports 1"},
          {{"BBC News", "Sky News", "GB News", "TalkTV", "CNN International", "Al Jazeera English", "Euronews", "France 24",
            "Bloomberg", "CNBC"},
           {"Sky Sports Main Event", "Sky Sports Premier League", "Sky Sports Football", "Sky Sports Cricket",
            "Sky Sports Golf", "Sky Sports F1", "Sky Sports Action", "Sky Sports Arena", "Sky Sports Tennis",
            "Sky Sports Racing", "Sky Sports News", "Sky Sports Mix", "TNT Sports 1", "TNT Sports 2", "TNT Sports 3",
            "TNT Sports 4", "Premier Sports 1", "Premier Sports 2", "Eurosport 1", "Eurosport 2", "LFC TV", "MUTV",
            "Racing TV"},
           {"Sky Cinema Premiere", "Sky Cinema Select", "Sky Cinema Hits", "Sky Cinema Greats", "Sky Cinema Family",
            "Sky Cinema Action", "Sky Cinema Comedy", "Sky Cinema Thriller", "Sky Cinema Drama",
            "Sky Cinema Sci-Fi Horror", "Sky Cinema Animation", "Sky Atlantic", "Sky Showcase", "Sky Max", "Sky Comedy",
            "Sky Witness", "Sky Crime", "Film4", "Great Movies", "Great Action", "Legend", "Talking Pictures TV", "TCM",
            "Paramount Network", "5Action", "Alibi", "Gold", "Comedy Central", "W"},
           {"CBBC", "CBeebies", "CITV", "Pop", "Tiny Pop", "Nickelodeon", "Nick Jr", "Nicktoons", "Disney Junior",
            "Cartoon Network", "Cartoonito", "Boomerang"},
           {"BBC Four", "Quest", "Quest Red", "Yesterday", "Discovery Channel", "Discovery History", "Discovery Science",
            "National Geographic", "Nat Geo Wild", "Sky Nature", "Sky Documentaries", "Sky History", "Sky History 2",
            "Animal Planet", "Investigation Discovery", "Crime + Investigation", "PBS America"}}}},
        {"us",
         {{"ABC", "CBS", "NBC", "FOX", "PBS", "The CW", "CNN", "Fox News", "MSNBC", "ESPN", "ESPN2", "TNT", "TBS", "AMC", "FX",
           "HBO"},
          {{"CNN", "Fox News", "MSNBC", "CNBC", "Fox Business", "HLN", "Newsmax", "NewsNation", "Bloomberg", "C-SPAN",
            "BBC World News", "ABC News Live", "CBS News"},
           {"ESPN", "ESPN2", "ESPNU", "ESPNews", "FS1", "FS2", "NBC Sports", "CBS Sports Network", "NFL Network", "NBA TV",
            "MLB Network", "NHL Network", "Golf Channel", "Tennis Channel", "beIN Sports", "SEC Network", "ACC Network",
            "Big Ten Network", "TUDN"},
           {"HBO", "HBO 2", "HBO Signature", "Cinemax", "Showtime", "Starz", "Starz Encore", "MGM+", "TCM", "AMC", "FX",
            "FXX", "FXM", "TNT", "TBS", "USA Network", "Syfy", "Paramount Network", "IFC", "Sundance TV",
            "Hallmark Channel"},
           {"Nickelodeon", "Nick Jr", "Nicktoons", "TeenNick", "Disney Channel", "Disney Junior", "Disney XD",
            "Cartoon Network", "Boomerang", "Universal Kids", "PBS Kids", "BabyFirst"},
           {"Discovery Channel", "National Geographic", "Nat Geo Wild", "History", "Science Channel", "Animal Planet",
            "Smithsonian Channel", "Investigation Discovery", "A&E", "TLC", "Travel Channel", "Destination America",
            "Discovery Life"}}}},
        {"pt",
         {{"RTP1", "RTP2", "SIC", "TVI", "RTP3", "SIC Notícias", "CNN Portugal", "Sport TV1"},
          {{"RTP3", "SIC Notícias", "CNN Portugal", "CMTV", "Euronews", "Porto Canal", "Now"},
           {"Sport TV1", "Sport TV2", "Sport TV3", "Sport TV4", "Sport TV5", "Sport TV6", "Sport TV7", "Sport TV+",
            "Eleven Sports 1", "Eleven Sports 2", "Eleven Sports 3", "Eleven Sports 4", "Eleven Sports 5", "Benfica TV",
            "Sporting TV", "Porto Canal", "Canal 11", "Eurosport 1", "Eurosport 2"},
           {"TVCine Top", "TVCine Edition", "TVCine Emotion", "TVCine Action", "Cinemundo", "Hollywood", "AXN",
            "AXN Movies", "AXN White", "Star Channel", "Star Movies", "Star Comedy", "Star Crime", "Star Life", "AMC",
            "Syfy", "SIC Mulher"},
           {"Panda", "Panda Kids", "Disney Channel", "Disney Junior", "Nickelodeon", "Nick Jr", "Cartoon Network",
            "Cartoonito", "Boomerang", "Biggs", "JimJam", "Baby TV", "Dreamworks"},
           {"RTP2", "National Geographic", "Nat Geo Wild", "Discovery Channel", "História", "Odisseia",
            "Crime + Investigation", "Investigation Discovery", "Animal Planet", "Travel Channel", "TLC",
            "Discovery Showcase"}}}},
        {"nl",
         {{"NPO 1", "NPO 2", "NPO 3", "RTL 4", "RTL 5", "SBS6", "RTL 7", "Veronica", "Net5", "RTL 8", "SBS9"},
          {{"NPO Politiek en Nieuws", "BBC News", "CNN International", "Euronews", "Al Jazeera English", "France 24",
            "Sky News"},
           {"ESPN", "ESPN 2", "ESPN 3", "ESPN 4", "Ziggo Sport", "Ziggo Sport 2", "Ziggo Sport 3", "Ziggo Sport 4",
            "Ziggo Sport 5", "Ziggo Sport 6", "Eurosport 1", "Eurosport 2", "Viaplay TV"},
           {"Film1 Premiere", "Film1 Action", "Film1 Drama", "Film1 Family", "Comedy Central", "Paramount Network",
            "RTL Crime", "RTL Lounge", "Star Channel", "AMC", "Syfy", "Universal TV", "CBS Reality"},
           {"NPO Zapp", "NPO Zappelin", "Nickelodeon", "Nick Jr", "Nicktoons", "Disney Channel", "Disney Junior",
            "Cartoon Network", "Cartoonito", "Boomerang", "Pebble TV", "Baby TV"},
           {"NPO 2 Extra", "National Geographic", "Nat Geo Wild", "Discovery Channel", "History", "Animal Planet",
            "Investigation Discovery", "Crime + Investigation", "Love Nature"}}}},
    };
    // The table doesn't change once built, so this reference and those into its lists stay good
    // until static objects are destroyed at exit.
    return table;
}

} // namespace

// Maps a theme to a fixed lower-case word spelled like its enumerator. The word isn't translated,
// so it is the same whatever the user's language.
QString liveChannelThemeName(LiveChannelTheme theme)
{
    // With no default case, a compiler that checks enum switches can warn when a new enumerator
    // has no word here.
    switch (theme) {
    case LiveChannelTheme::news: return QStringLiteral("news");
    case LiveChannelTheme::sport: return QStringLiteral("sport");
    case LiveChannelTheme::movies: return QStringLiteral("movies");
    case LiveChannelTheme::kids: return QStringLiteral("kids");
    case LiveChannelTheme::documentaries: return QStringLiteral("documentaries");
    }
    // Reached only by a value that matches no case, such as a number cast to the enum. The result
    // is then a null QString, which isEmpty() tells apart from a theme's word.
    return {};
}

// The codes have a list of their own because QHash keeps no defined order, so the table's keys
// could come out in any sequence. The two are kept in step by hand: a code only in this list would
// find empty rails, and one only in the table could be looked up but wouldn't be listed.
const QStringList &liveBrandMarkets()
{
    static const QStringList markets{"fr", "be", "ch", "es", "it", "de", "gb", "us", "pt", "nl"};
    return markets;
}

// The code must match exactly, in lower case: "fr" gives the list that starts with TF1, while "FR"
// or an unlisted code such as "pl" gives the empty list.
const QStringList &livePopularBrands(const QString &market)
{
    // Static because a reference to it is returned; an ordinary local list would be gone before
    // the caller reads it.
    static const QStringList none;
    const auto it = brandTable().constFind(market);
    // Both branches are const lists that outlive the call, so the conditional yields a reference
    // to one of them. With QStringList() in place of none it would yield a temporary, and the
    // returned reference would dangle.
    return it == brandTable().cend() ? none : it->popular;
}

// Finds the entry as livePopularBrands does, then picks one of its five lists. For "gb" and kids
// it takes index 3, the list that starts with CBBC. For an unknown market the theme isn't looked
// at.
const QStringList &liveThemeBrands(const QString &market, LiveChannelTheme theme)
{
    static const QStringList none;
    const auto it = brandTable().constFind(market);
    // The theme has to be one of the five enumerators, which give 0 to 4 and so fit the array.
    // Reordering the enumerators without reordering the lists in each entry would silently swap
    // the rails.
    return it == brandTable().cend() ? none : it->themes[int(theme)];
}

// Builds a new list with the market's own code first: "fr" gives one tag, "gb" gives "gb" and then
// "en". The code isn't looked up in the table, so an unlisted one still comes back as its own
// single tag.
QStringList liveMarketScopeTags(const QString &market)
{
    // A channel tagged only "en" counts for both of these markets, since the tag can't tell them
    // apart. The comparison is exact, so "GB" would miss this branch and its extra tag.
    if (market == QLatin1String("gb") || market == QLatin1String("us"))
        return {market, QStringLiteral("en")};
    // The other eight markets end here with one tag. A neighbour's tag doesn't count even where
    // the language is shared: "be" doesn't take "fr".
    return {market};
}

} // namespace tavoro
