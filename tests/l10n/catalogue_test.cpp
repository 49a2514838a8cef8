/*
 * Checks the texts that the catalogues return, at three levels: single messages called on a
 * language's class, sweeps over languages or keys, and plural forms by count. The plural tests
 * hand a small lambda for one message to a shared helper, which finds the catalogue of each row's
 * language and compares the text for the row's count. Many expected texts are literals, so a
 * change of wording in them has to be made here as well. The tests share no mutable state.
 */
#include "app_localizations.h"
#include "l10n/app_localizations_lookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tavoro;

namespace {

struct PluralRow {
    const char *language;
    qint64 count;
    const char16_t *expected;
};

// The message comes in as a callable on the base class, so the same lambda serves each language's
// catalogue. A mismatch is recorded and the remaining rows still run; "what" only labels the
// output.
void expectPlural(const char *what, const std::function<QString(const AppLocalizations &, qint64)> &message,
                  const std::vector<PluralRow> &rows)
{
    for (const PluralRow &row : rows) {
        // The lookup gives English for a language it does not have, so a mistyped code in a row
        // shows up as an English text in the failure, not as a crash.
        const auto catalogue = lookupAppLocalizations(QString::fromLatin1(row.language));
        EXPECT_EQ(message(*catalogue, row.count), QString::fromUtf16(row.expected))
            << what << " " << row.language << " " << row.count;
    }
}

} // namespace

TEST(Catalogue, EnglishMessagesJoinPiecesAndValuesWithNothingAdded)
{
    AppLocalizationsEn en;
    EXPECT_EQ(en.localeName(), u"en");
    EXPECT_EQ(en.accountDeleted(), u"Account deleted");
    // The space belongs to the message, not to the value, and must survive an empty item.
    EXPECT_EQ(en.copied(QString()), u" copied");
    EXPECT_EQ(en.couldNotOpenProfile(QStringLiteral("Kids"), QStringLiteral("timeout")),
              u"Could not open Kids: timeout");
    EXPECT_EQ(en.appVersionLabel(QStringLiteral("2.1.0"), 345), u"Version 2.1.0 (build 345)");
    // Two spaces in a row are expected here: the empty name leaves both of its neighbours in
    // place.
    EXPECT_EQ(en.startupChannelFootnote(QString()),
              u"Plays this channel when  opens as the app starts. This device only.");
    EXPECT_EQ(en.continueWatchingLeftHours(2, 5), u"2 h 5 min left");
    EXPECT_EQ(en.playlistLoadingMoviesProgress(3, 12), u"Loading movies 3/12...");
    EXPECT_EQ(en.xtreamPanelUnavailable(0),
              u"Your provider's server is unavailable right now (error 0). Try again later or contact your provider.");
    EXPECT_EQ(en.playbackErrorLiveBody(QStringLiteral("The stream timed out before playback could begin.")),
              u"This live channel may be unavailable from the provider.\n\nThe stream timed out before playback could begin.");
    EXPECT_EQ(en.favoriteFolderDeleteConfirm(QString()),
              u"Delete \"\"? Its channels go back to your favorites, none is removed.");
    EXPECT_EQ(en.favoriteFolderPickMessage(42), u"Where should 42 go?");
    // 13 characters are the two curly quotes and the 11 of Living room, so the rest of the
    // sentence stays free.
    EXPECT_EQ(en.sendToTvConfirmMessage(QStringLiteral("Living room")).left(13), u"\u201cLiving room\u201d");
    EXPECT_EQ(en.profilesLimitReached(7), en.profilesLimitReached(5));
    EXPECT_EQ(en.supportReportSentMessage(QStringLiteral("R-1")),
              u"Reference: R-1\n\nMention it if you write to us by email or on Discord.");
    EXPECT_EQ(en.sportsStandingsMatchday(12), u"MD12");
    EXPECT_EQ(en.sportsHubRankPoints(3, 45), u"#3 \u00b7 45 pts");
    // The count picks "1 day" or, below, "7 days", while the sentence around it stays the same.
    EXPECT_EQ(en.iptvSubscriptionExpirationWarning(1, QStringLiteral("May 3")),
              u"Heads up: your IPTV subscription expires in 1 day (May 3).");
    EXPECT_EQ(en.iptvSubscriptionExpirationWarning(7, QStringLiteral("May 3")),
              u"Heads up: your IPTV subscription expires in 7 days (May 3).");
}

TEST(Catalogue, NumbersPrintAsPlainDigitsInEveryLanguage)
{
    for (const QString &code : kAppLocalizationsSupportedLocales) {
        const auto catalogue = lookupAppLocalizations(code);
        // Grouping such as 1,234,567, or Arabic digits, would break this. contains() is used
        // because the words around the number, and its place, differ by language.
        EXPECT_TRUE(catalogue->formula1Round(1234567).contains(u"1234567")) << code.toStdString();
        EXPECT_TRUE(catalogue->formula1Round(-5).contains(u"-5")) << code.toStdString();
    }
}

// The live tab, and what names it elsewhere, reads as the player's Live in each language.
TEST(Catalogue, TheLiveTabReadsLive)
{
    for (const QString &code : kAppLocalizationsSupportedLocales) {
        const auto catalogue = lookupAppLocalizations(code);
        EXPECT_EQ(catalogue->navLive(), catalogue->playerLiveNow()) << code.toStdString();
    }
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("en"))->navLive(), u"Live");
}

TEST(Catalogue, FixedTextsOfOtherLanguagesAreUsed)
{
    EXPECT_EQ(AppLocalizationsFr().errorWithMessage(QStringLiteral("x")), u"Erreur : x");
    EXPECT_EQ(AppLocalizationsFr().liveViewGrid(), u"Grille");
    EXPECT_EQ(AppLocalizationsDe().liveDiscoveryThemeSport(), u"Sport");
    EXPECT_EQ(AppLocalizationsAr().appLanguageRussian(), u"Русский");
    // The decimal comma arrives inside the argument; the catalogue adds only the unit.
    EXPECT_EQ(AppLocalizationsFr().storageGigabytes(QStringLiteral("1,5")), u"1,5 Go");
    EXPECT_EQ(AppLocalizationsRu().storageGigabytes(QStringLiteral("1,5")), u"1,5 ГБ");
    // The sign comes first in Turkish. QString::arg() would read the %11 in this result as a
    // marker, so the finished text must not be passed through it again.
    EXPECT_EQ(AppLocalizationsTr().playerVideoZoomLevel(115), u"%115");
    EXPECT_EQ(AppLocalizationsTr().formula1Round(5), u"5. tur");
    // The arguments are applied, then total, but the Turkish sentence names the total first: (0,
    // 3) prints 3 before 0. Values have to be bound by name, not by order of appearance.
    EXPECT_EQ(AppLocalizationsTr().hiddenCategoriesApplyPartial(0, 3),
              u"3 profilin 0 tanesine uygulandı. Diğerleri için tekrar dene.");
    EXPECT_EQ(AppLocalizationsTr().downloadStorageFreeOfTotal(QStringLiteral("12.5"), QStringLiteral("64.0")),
              u"64.0 GB içinde 12.5 GB boş");
    EXPECT_EQ(AppLocalizationsDe().sportsHubRankPoints(3, 45), u"3. \u00b7 45 Pkt.");
    EXPECT_EQ(AppLocalizationsFr().sportsStandingsMatchday(12), u"J12");
    EXPECT_EQ(AppLocalizationsTr().aiSearchRawSourcesMessage(QStringLiteral("S"), QStringLiteral("C")),
              u"Kullanmak için Ayarlar > C bölümünde \"S\" seçeneğini kapatın.");
    // "same text as" rows follow the other message in the same language
    EXPECT_EQ(AppLocalizationsFr().catalogSubtitleAutomatic(), AppLocalizationsFr().catalogAudioAutomatic());
    EXPECT_EQ(AppLocalizationsRu().cricketColPlayed(), u"И");
    EXPECT_EQ(AppLocalizationsEn().catchupStartOver(), AppLocalizationsEn().formula1ReplayTooltip());
}

TEST(Catalogue, LanguageWithoutItsOwnTextShowsEnglish)
{
    // a key a language has no text for reads exactly as in English, English plural rules included
    // (0 is not "one" there, unlike French)
    const AppLocalizationsEn en;
    // Counts the comparisons really made, so that a run without any is reported as skipped, not as
    // passed.
    int fallbacks = 0;
    for (const char *code : {"ar", "de", "es", "fr", "it", "pt", "ru", "tr"}) {
        const auto catalogue = lookupAppLocalizations(QString::fromLatin1(code));
        // Each of these languages has this key, which shows that hasOwnText() can answer true
        // before the loop relies on its false.
        EXPECT_TRUE(catalogue->hasOwnText(AppLocalizations::keyIndex(u"appLanguageRussian"))) << code;
        for (int i = 0; i < AppLocalizations::keyCount(); ++i) {
            if (catalogue->hasOwnText(i))
                continue;
            ++fallbacks;
            // "0" can serve as a text and as a number alike, so one list of equal arguments fits a
            // key of either type.
            const QStringList args(AppLocalizations::keyInfo(i).paramCount, QStringLiteral("0"));
            EXPECT_EQ(catalogue->messageAt(i, args), en.messageAt(i, args))
                << code << " " << AppLocalizations::keyInfo(i).name;
        }
    }
    if (fallbacks == 0)
        GTEST_SKIP() << "every language has its own text for every key";
}

TEST(Catalogue, MessageByKeyTakesTheCountAmongItsArguments)
{
    AppLocalizationsRu ru;
    const int index = AppLocalizations::keyIndex(u"detailSeasonCount");
    // messageAt() takes strings, and the one for the count still has to choose the plural: "21"
    // gets the form of 1, since in Russian a number ending in 1 does, apart from those ending in
    // 11.
    EXPECT_EQ(ru.messageAt(index, {QStringLiteral("21")}), u"21 сезон");
    EXPECT_EQ(AppLocalizations::keyIndex(u"noSuchKey"), -1);
    const int copied = AppLocalizations::keyIndex(u"copied");
    // A missing argument reads as empty text, the same result as copied(QString()).
    EXPECT_EQ(AppLocalizationsEn().messageAt(copied, {}), u" copied");
}

TEST(CataloguePlurals, SeekSecondsInEnglishRussianAndArabic)
{
    auto seek = [](const AppLocalizations &l, qint64 n) { return l.playerSeekFeedbackSeconds(n); };
    // The counts sit where forms change. Russian 21 and 22 take the forms of 1 and 2, but 11 takes
    // that of 5. Arabic 1 and 2 are whole words without a digit.
    expectPlural("seek", seek,
                 {{"en", 1, u"1 second"}, {"en", 0, u"0 seconds"}, {"en", 2, u"2 seconds"}, {"en", 21, u"21 seconds"},
                  {"ru", 1, u"1 секунда"}, {"ru", 21, u"21 секунда"}, {"ru", 2, u"2 секунды"}, {"ru", 22, u"22 секунды"},
                  {"ru", 5, u"5 секунд"}, {"ru", 11, u"11 секунд"},
                  {"ar", 1, u"ثانية واحدة"}, {"ar", 2, u"ثانيتان"}, {"ar", 5, u"5 ثوانٍ"}, {"ar", 0, u"0 ثانية"},
                  {"ar", 11, u"11 ثانية"}, {"ar", 100, u"100 ثانية"},
                  {"de", 1, u"1 Sekunde"}, {"de", 2, u"2 Sekunden"}, {"tr", 2, u"2 saniye"}});
}

TEST(CataloguePlurals, ZeroReadsLikeOtherInFrenchAndPortuguese)
{
    auto episodes = [](const AppLocalizations &l, qint64 n) { return l.seasonEpisodeCount(n); };
    // The standard plural rules put 0 with 1 in French, so a text for one that spells out the 1
    // would be wrong for 0. These rows hold 0 to the plural wording instead.
    expectPlural("episodes", episodes,
                 {{"fr", 1, u"1 épisode"}, {"fr", 0, u"0 épisodes"}, {"fr", 2, u"2 épisodes"},
                  {"pt", 0, u"0 episódios"}, {"pt", 1, u"1 episódio"}, {"en", 0, u"0 episodes"},
                  {"ar", 0, u"لا حلقات"}, {"es", 1, u"1 episodio"}, {"it", 2, u"2 episodi"}});
    auto seasons = [](const AppLocalizations &l, qint64 n) { return l.detailSeasonCount(n); };
    // Arabic goes by the last two digits: 3 to 10 share a form, 11 to 99 the next, 100 and 102
    // another, and 103 is back with 3. The rows at 10, 11, 99 and 100 guard those borders.
    expectPlural("seasons", seasons,
                 {{"en", 1, u"1 season"}, {"en", 0, u"0 seasons"}, {"en", 21, u"21 seasons"},
                  {"ru", 1, u"1 сезон"}, {"ru", 21, u"21 сезон"}, {"ru", 3, u"3 сезона"}, {"ru", 22, u"22 сезона"},
                  {"ru", 0, u"0 сезонов"}, {"ru", 12, u"12 сезонов"}, {"ru", 25, u"25 сезонов"},
                  {"ar", 0, u"لا مواسم"}, {"ar", 1, u"موسم واحد"}, {"ar", 2, u"موسمان"}, {"ar", 3, u"3 مواسم"},
                  {"ar", 10, u"10 مواسم"}, {"ar", 11, u"11 موسمًا"}, {"ar", 99, u"99 موسمًا"},
                  {"ar", 100, u"100 موسم"}, {"ar", 102, u"102 موسم"}, {"ar", 103, u"103 مواسم"},
                  {"fr", 0, u"0 saisons"}, {"pt", 0, u"0 temporadas"}, {"tr", 2, u"2 sezon"},
                  {"de", 1, u"1 Staffel"}, {"es", 5, u"5 temporadas"}, {"it", 11, u"11 stagioni"}});
    // also a one form written for exactly one that the tables give without a zero form
    auto more = [](const AppLocalizations &l, qint64 n) { return l.sportsHubMoreChannels(n); };
    expectPlural("more channels", more,
                 {{"fr", 0, u"et 0 autres chaînes"}, {"fr", 1, u"et 1 autre chaîne"}, {"pt", 0, u"e mais 0 canais"},
                  {"en", 2, u"and 2 other channels"}, {"ru", 21, u"и ещё 21 канал"}, {"ru", 22, u"и ещё 22 канала"},
                  {"ru", 25, u"и ещё 25 каналов"}, {"ar", 1, u"وقناة أخرى"}, {"ar", 2, u"و2 قنوات أخرى"},
                  {"ar", 100, u"و100 قنوات أخرى"}});
}

TEST(CataloguePlurals, SelectedCountsAndDeleteConfirmation)
{
    auto selected = [](const AppLocalizations &l, qint64 n) { return l.offlineLibrarySelectedCount(n); };
    // Russian changes the word before the number here: 1 and 21 give one form, 2 and 5 the other.
    expectPlural("selected", selected,
                 {{"en", 0, u"0 selected"}, {"en", 1, u"1 selected"}, {"fr", 1, u"1 sélectionné"},
                  {"fr", 0, u"0 sélectionnés"}, {"pt", 0, u"0 selecionados"}, {"ru", 1, u"Выбран 1"},
                  {"ru", 21, u"Выбран 21"}, {"ru", 2, u"Выбрано 2"}, {"ru", 5, u"Выбрано 5"},
                  {"ar", 1, u"عنصر واحد محدَّد"}, {"ar", 2, u"عنصران محدَّدان"}, {"ar", 3, u"3 عناصر محدَّدة"},
                  {"ar", 11, u"11 عنصرًا محدَّدًا"}, {"ar", 100, u"100 عنصر محدَّد"}});
    auto remove = [](const AppLocalizations &l, qint64 n) { return l.offlineLibraryDeleteConfirm(n); };
    expectPlural("delete", remove,
                 {{"en", 1, u"Remove this download from the device?"},
                  {"en", 3, u"Remove these 3 downloads from the device?"},
                  {"ar", 2, u"إزالة 2 من التنزيلات من الجهاز؟"}});
    auto watched = [](const AppLocalizations &l, qint64 n) { return l.seasonWatchedCount(n); };
    expectPlural("watched", watched,
                 {{"en", 1, u"1 watched"}, {"fr", 1, u"1 vu"}, {"fr", 3, u"3 vus"}, {"de", 1, u"1 gesehen"}});
    auto adult = [](const AppLocalizations &l, qint64 n) { return l.hiddenCategoriesAdultHidden(n); };
    expectPlural("adult", adult,
                 {{"en", 1, u"1 adult category hidden"}, {"ru", 21, u"Скрыта 21 категория для взрослых"}});
    auto applied = [](const AppLocalizations &l, qint64 n) { return l.hiddenCategoriesApplyDone(n); };
    expectPlural("applied", applied,
                 {{"ar", 2, u"تم التطبيق على ملفين شخصيين."}, {"ar", 3, u"تم التطبيق على 3 ملفات شخصية."}});
}

TEST(CataloguePlurals, ExpiryWarningChoosesTheDurationInsideTheSentence)
{
    // Arabic and Russian have their day forms; the sentence around them is still English
    EXPECT_TRUE(AppLocalizationsAr().iptvSubscriptionExpirationWarning(2, QStringLiteral("d")).contains(u"يومين"));
    // Only the day form is looked for, so the sentence around it may be reworded freely.
    EXPECT_TRUE(AppLocalizationsAr().iptvSubscriptionExpirationWarning(1, QStringLiteral("d")).contains(u"يوم واحد"));
    EXPECT_TRUE(AppLocalizationsRu().iptvSubscriptionExpirationWarning(1, QStringLiteral("d")).contains(u"1 день"));
    EXPECT_TRUE(AppLocalizationsRu().iptvSubscriptionExpirationWarning(7, QStringLiteral("d")).contains(u"7 дней"));
    // The date has to land in the brackets at the end, after the day form has been set in.
    EXPECT_TRUE(AppLocalizationsRu().iptvSubscriptionExpirationWarning(7, QStringLiteral("d")).endsWith(u"(d)."));
}
