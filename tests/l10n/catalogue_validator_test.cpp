/*
 * Tests the checker of the translation files, on the data the app ships and on small catalogues
 * built by hand. The shipped files must raise no issues, agree with a list of fixed rows copied
 * here, and show no leftover English in the languages held to be complete. The hand-made ones
 * contain planted faults, and the tests look for the kind, language and key reported. Both go the
 * same way: a CatalogueData is filled, a CatalogueValidator is built from it, and its answers are
 * searched or printed by the helpers at the top.
 */
#include "l10n/catalogue_validator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <gtest/gtest.h>

using namespace tavoro;
using Kind = CatalogueIssue::Kind;

namespace {

// A failed load is recorded but does not stop the caller, which goes on with whatever load()
// returned. When several tests fail at once, the error text from here is the one to read first.
CatalogueData shippedData()
{
    QString error;
    CatalogueData data = CatalogueValidator::load(QStringLiteral(TAVORO_L10N_DATA_DIR), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return data;
}

// Reads one language's file as plain JSON, because the test for complete languages needs its
// "fixed" list. Text that does not parse gives an empty object, and so an empty list, with no
// error raised here.
QJsonObject shippedFile(const QString &language)
{
    QFile file(QStringLiteral(TAVORO_L10N_DATA_DIR "/") + language + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << language.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Gives one line per issue, with kind, language, key and detail, and an empty string when there
// are none. It feeds failure messages only.
std::string describe(const std::vector<CatalogueIssue> &issues)
{
    std::string out;
    for (const CatalogueIssue &i : issues)
        out += (toString(i.kind) + u' ' + i.language + u' ' + i.key + u' ' + i.detail + u'\n').toStdString();
    return out;
}

// The detail is left out of the match, so its wording can change without breaking a test. Other
// issues in the list are ignored too: a test that wants none has to check that separately.
bool hasIssue(const std::vector<CatalogueIssue> &issues, Kind kind, const QString &language, const QString &key)
{
    for (const CatalogueIssue &i : issues)
        if (i.kind == kind && i.language == language && i.key == key)
            return true;
    return false;
}

// Builds the JSON object that a plural entry has in the files, from form name to text. The texts
// go through fromUtf8() as some hold Arabic or Cyrillic, while the names are plain ASCII. A name
// given twice keeps the last text.
QJsonObject forms(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QJsonObject o;
    for (const auto &[form, text] : list)
        o.insert(QLatin1String(form), QString::fromUtf8(text));
    return o;
}

// Rows of other languages that the message tables fix, copied from them.
std::vector<FixedRow> fixedRowsFromTheTables()
{
    // The value keeps its placeholders, such as {item}, because rows are compared with the stored
    // text before any value is filled in.
    auto text = [](const char *lang, const char *key, const char *value) {
        return FixedRow{QString::fromLatin1(lang), QString::fromLatin1(key), QJsonValue(QString::fromUtf8(value))};
    };
    auto plural = [](const char *lang, const char *key, QJsonObject value) {
        return FixedRow{QString::fromLatin1(lang), QString::fromLatin1(key), QJsonValue(value)};
    };
    // A shipped text that is changed for one of these keys has to be changed here too, or the
    // fixed-row test fails. The French seasons repeat the general text under zero because 0 would
    // otherwise take the one form and read "1 saison". The Arabic expiry row lists the day forms
    // only, without the sentence that holds them.
    return {
        text("es", "copied", "{item} copiado"),
        text("es", "twelveHourClockTitle", "Formato de 12 horas (AM/PM)"),
        text("tr", "authSignUpTitle", "TavoroTV'ye hoş geldin"),
        text("ar", "profilesTitle", "الملفات الشخصية"),
        text("it", "sendToTvNoTargetDismiss", "Ho capito"),
        text("ar", "appLanguageRussian", "Русский"),
        text("fr", "storageGigabytes", "{size} Go"),
        text("ar", "storageGigabytes", "{size} جيجابايت"),
        text("ru", "changePasswordButton", "Сменить пароль"),
        text("es", "providerConnectionsValue", "{active} de {max}"),
        text("tr", "providerConnectionsValue", "{active} / {max}"),
        text("de", "providerConnectionsMaxOnly", "max. {max}"),
        text("tr", "hiddenCategoriesApplyPartial", "{total} profilin {applied} tanesine uygulandı. Diğerleri için tekrar dene."),
        text("de", "appUpdateInstallAction", "Auf {version} aktualisieren"),
        text("fr", "errorWithMessage", "Erreur : {message}"),
        text("tr", "seasonFinishedTitle", "{season}. sezon bitti"),
        text("ar", "playerVideoZoomLevel", "{percent}٪"),
        text("ru", "playbackBufferMegabytesLabel", "{megabytes} МБ"),
        text("tr", "castingToDevice", "{device} cihazına yansıtılıyor"),
        text("de", "sentToTv", "An {device} gesendet"),
        text("tr", "downloadStorageFreeOfTotal", "{total} GB içinde {free} GB boş"),
        text("ru", "downloadStorageFreeOfTotal", "Свободно {free} ГБ из {total} ГБ"),
        text("it", "catchupStartOver", "Guarda dall'inizio"),
        text("fr", "favoriteFolderNameHint", "Sport, Info, TNT"),
        text("ru", "deleteAccountButton", "Удалить аккаунт"),
        text("de", "profilesClearDataOk", "Zurücksetzen"),
        text("tr", "tvPairExpiresIn", "Süresi dolmasına: {remaining}"),
        text("es", "tmdbGenreThriller", "Suspense"),
        text("pt", "tmdbGenreHorror", "Terror"),
        text("tr", "tmdbGenreWestern", "Vahşi Batı"),
        text("ru", "sportsStandingsGoalDifference", "РМ"),
        text("tr", "sportsStandingsMatchday", "H{matchday}"),
        text("ru", "sportsHubRankPoints", "{rank}-е место · {points} очк."),
        text("ru", "sportsPickFeedMessage", "Какая трансляция показывает матч «{match}», не объявлено, поэтому вот все."),
        text("it", "sportsHubAll", "Tutto"),
        text("ru", "nhl", "НХЛ"),
        text("it", "nflTies", "Par"),
        text("tr", "formula1Round", "{raceNumber}. tur"),
        text("fr", "formula1Practice", "Essais libres {practiceNumber}"),
        text("de", "tennisNoChannel", "Kein Sender für diese Matches"),
        text("fr", "aiSearchRawSourcesMessage", "Désactivez « {setting} » dans Réglages > {section} pour l'utiliser."),
        text("pt", "aiSearchRawSourcesMessage", "Desative \"{setting}\" em Definições > {section} para a usar."),
        text("tr", "aiSearchTitle", "Yapay zekâ ile arama"),
        text("ar", "seasonWatchedCount", "تمت مشاهدة {count}"),
        plural("ar", "detailSeasonCount",
               forms({{"zero", "لا مواسم"}, {"one", "موسم واحد"}, {"two", "موسمان"}, {"few", "{count} مواسم"},
                      {"many", "{count} موسمًا"}, {"other", "{count} موسم"}})),
        plural("fr", "detailSeasonCount",
               forms({{"zero", "{count} saisons"}, {"one", "1 saison"}, {"other", "{count} saisons"}})),
        plural("ru", "playerSeekFeedbackSeconds",
               forms({{"one", "{count} секунда"}, {"few", "{count} секунды"}, {"many", "{count} секунд"},
                      {"other", "{count} секунды"}})),
        plural("ar", "iptvSubscriptionExpirationWarning",
               forms({{"one", "يوم واحد"}, {"two", "يومين"}, {"few", "{days} أيام"}, {"many", "{days} يومًا"},
                      {"other", "{days} يوم"}})),
        plural("pt", "offlineLibrarySelectedCount",
               forms({{"zero", "{count} selecionados"}, {"one", "1 selecionado"}, {"other", "{count} selecionados"}})),
        plural("ru", "sportsHubMoreChannels",
               forms({{"one", "и ещё {count} канал"}, {"few", "и ещё {count} канала"},
                      {"many", "и ещё {count} каналов"}, {"other", "и ещё {count} канала"}})),
        plural("ar", "hiddenCategoriesApplyDone",
               forms({{"one", "تم التطبيق على ملف شخصي واحد."}, {"two", "تم التطبيق على ملفين شخصيين."},
                      {"few", "تم التطبيق على {count} ملفات شخصية."}, {"many", "تم التطبيق على {count} ملفًا شخصيًا."},
                      {"other", "تم التطبيق على {count} ملف شخصي."}})),
    };
}

} // namespace

TEST(CatalogueValidator, ShippedDataHasNoFaults)
{
    const CatalogueValidator validator(shippedData());
    // A key without its own text is no issue in this mode, so a language may be partly translated
    // and still pass.
    const auto issues = validator.validate(/*allowFallback=*/true);
    EXPECT_TRUE(issues.empty()) << describe(issues);
}

TEST(CatalogueValidator, ShippedFixedRowsMatchTheTables)
{
    const CatalogueValidator validator(shippedData());
    const auto issues = validator.checkFixedRows(fixedRowsFromTheTables());
    EXPECT_TRUE(issues.empty()) << describe(issues);
}

TEST(CatalogueValidator, ReportsFallbacksPerLanguage)
{
    const CatalogueValidator shipped(shippedData());
    // These numbers go into the test report as properties, such as fallbacks_ar, and do not fail
    // the test however large they are.
    for (const char *lang : {"ar", "de", "es", "fr", "it", "pt", "ru", "tr"})
        RecordProperty(std::string("fallbacks_") + lang,
                       int(shipped.fallbackKeys(QString::fromLatin1(lang)).size()));
    EXPECT_TRUE(shipped.fallbackKeys(QStringLiteral("en")).isEmpty());

    CatalogueData data;
    const QJsonObject plain{{QStringLiteral("params"), QJsonArray{}}};
    // The days value picks a form, and that form fills {duration} in the frame. With the English
    // texts below, 1 gives "Expires in 1 day." and 5 gives "Expires in 5 days."
    QJsonObject slotted{{QStringLiteral("params"), QJsonArray{QJsonArray{QStringLiteral("days"), QStringLiteral("int")}}},
                        {QStringLiteral("count"), QStringLiteral("days")},
                        {QStringLiteral("pluralSlot"), QStringLiteral("duration")}};
    for (const char *key : {"title", "alias", "missing"})
        data.schema.insert(QLatin1String(key), plain);
    data.schema.insert(QStringLiteral("expires"), slotted);
    QJsonObject englishExpires = forms({{"one", "1 day"}, {"other", "{days} days"}});
    englishExpires.insert(QStringLiteral("frame"), QStringLiteral("Expires in {duration}."));
    data.messages[QStringLiteral("en")] = QJsonObject{
        {QStringLiteral("title"), QStringLiteral("Title")},
        {QStringLiteral("alias"), QStringLiteral("Title")},
        {QStringLiteral("missing"), QStringLiteral("Missing")},
        {QStringLiteral("expires"), englishExpires},
    };
    // An alias holds no text, only the key whose text it borrows in the same language. French has
    // no title and German has one, which is the difference the checks below turn on.
    const QJsonObject aliasToTitle{{QStringLiteral("sameAs"), QStringLiteral("title")}};
    data.messages[QStringLiteral("fr")] = QJsonObject{
        {QStringLiteral("alias"), aliasToTitle}, // its target has no text yet
        {QStringLiteral("expires"), forms({{"one", "1 jour"}, {"other", "{days} jours"}})}, // no sentence yet
    };
    data.messages[QStringLiteral("de")] = QJsonObject{
        {QStringLiteral("title"), QStringLiteral("Titel")},
        {QStringLiteral("alias"), aliasToTitle},
        {QStringLiteral("missing"), QStringLiteral("Fehlt")},
    };
    const CatalogueValidator validator(data);
    // All four schema keys fall back in French: title and missing have no entry, alias points at
    // the absent title, and expires has forms but no frame.
    const QStringList french = validator.fallbackKeys(QStringLiteral("fr"));
    // an alias whose target has no text yet falls back with it
    EXPECT_TRUE(french.contains(QStringLiteral("title")));
    EXPECT_TRUE(french.contains(QStringLiteral("alias")));
    EXPECT_TRUE(french.contains(QStringLiteral("missing")));
    // the day forms alone leave the sentence around them in English
    EXPECT_TRUE(french.contains(QStringLiteral("expires")));
    // Comparing the whole list also proves that the German alias counts as translated, since its
    // title has a text.
    EXPECT_EQ(validator.fallbackKeys(QStringLiteral("de")), QStringList{QStringLiteral("expires")});
    // with fallbacks not allowed, each one is a missing key
    const auto strict = validator.validate(/*allowFallback=*/false);
    EXPECT_TRUE(hasIssue(strict, Kind::MissingKey, QStringLiteral("de"), QStringLiteral("expires")));
    EXPECT_FALSE(hasIssue(strict, Kind::MissingKey, QStringLiteral("de"), QStringLiteral("alias")));
}

// Languages whose texts are complete, with the keys whose text is rightly the same as the
// English one there (brand names, codes, words the language borrows as they are).
const QMap<QString, QStringList> &completeLanguages()
{
    // Built once, on the first call, and returned by reference. The loop over it takes begin and
    // end from two separate calls, which works only because both reach the same map.
    static const QMap<QString, QStringList> languages = [] {
        QMap<QString, QStringList> m;
        // ---- ar, de, es, fr
        m.insert(QStringLiteral("ar"), {QStringLiteral("authEmailHint")});
        m.insert(QStringLiteral("de"), {QStringLiteral("catalogQualityAuto")});
        m.insert(QStringLiteral("es"), {QStringLiteral("catalogQualityAuto"), QStringLiteral("errorWithMessage"),
                                        QStringLiteral("legalSectionTitle"), QStringLiteral("profilesColorLabel")});
        m.insert(QStringLiteral("fr"), {QStringLiteral("catalogQualityAuto"), QStringLiteral("liveViewGuide"),
                                        QStringLiteral("pageSectionsTabSports"), QStringLiteral("playerPause"),
                                        QStringLiteral("playerSourceMenuTitle"), QStringLiteral("playerSourcesSection"),
                                        QStringLiteral("playerVideoAspectOriginal"), QStringLiteral("providerType")});
        // ---- it, pt, ru, tr
        m.insert(QStringLiteral("it"), {QStringLiteral("catalogQualityAuto"), QStringLiteral("email"),
                                        QStringLiteral("liveDiscoveryThemeSport"), QStringLiteral("password"),
                                        QStringLiteral("playerVideoZoomLevel"), QStringLiteral("renderingSection")});
        m.insert(QStringLiteral("pt"), {QStringLiteral("detailTrailer"), QStringLiteral("liveViewLogos"),
                                        QStringLiteral("serverStatusOnline"), QStringLiteral("serverStatusOnlineLatency"),
                                        QStringLiteral("settingsCategoryStorage")});
        // An empty list is the strictest entry: the language is still held to have no fallbacks,
        // and no plain text outside its "fixed" list may equal the English. Leaving the language
        // out of the map would drop both checks.
        m.insert(QStringLiteral("ru"), {});
        m.insert(QStringLiteral("tr"), {});
        return m;
    }();
    return languages;
}

TEST(CatalogueValidator, CompleteLanguagesShowNoEnglish)
{
    const CatalogueData data = shippedData();
    const CatalogueValidator validator(data);
    for (auto lang = completeLanguages().cbegin(); lang != completeLanguages().cend(); ++lang) {
        EXPECT_EQ(validator.fallbackKeys(lang.key()), QStringList{}) << lang.key().toStdString();
        const QJsonArray fixed = shippedFile(lang.key()).value(QStringLiteral("fixed")).toArray();
        QStringList sameAsEnglish;
        for (auto entry = data.schema.begin(); entry != data.schema.end(); ++entry) {
            if (fixed.contains(entry.key())) // settled by the design, English or not
                continue;
            const QJsonValue own = validator.resolved(lang.key(), entry.key());
            // Only plain texts are compared. An entry that resolves to an object of plural forms
            // is passed over, so this test says nothing about the wording of its forms.
            if (own.isString() && own == validator.resolved(QStringLiteral("en"), entry.key()))
                sameAsEnglish.append(entry.key());
        }
        // The exceptions are checked both ways. Here a listed key that has since been translated
        // fails, so the list cannot go stale; the next loop fails on an English text that is not
        // listed.
        for (const QString &key : lang.value())
            EXPECT_TRUE(sameAsEnglish.contains(key)) << lang.key().toStdString() << " translates " << key.toStdString();
        for (const QString &key : sameAsEnglish)
            EXPECT_TRUE(lang.value().contains(key))
                << lang.key().toStdString() << " " << key.toStdString() << " is still the English text";
    }
}

TEST(CatalogueValidator, FailsOnEachKindOfFault)
{
    // The faults are spread over several languages of one catalogue, so each check can name the
    // language and key it expects. Since a single validate() call has to report them together,
    // this also shows that one fault does not end the search for the next.
    CatalogueData data;
    // The count names the parameter that picks the plural form; without it the entry describes a
    // plain message.
    auto schemaEntry = [](QJsonArray params, const char *count = nullptr) {
        QJsonObject o{{QStringLiteral("params"), params}};
        if (count)
            o.insert(QStringLiteral("count"), QString::fromLatin1(count));
        return o;
    };
    const QJsonArray textItem{QJsonArray{QStringLiteral("item"), QStringLiteral("text")}};
    const QJsonArray intCount{QJsonArray{QStringLiteral("count"), QStringLiteral("int")}};
    data.schema.insert(QStringLiteral("copied"), schemaEntry(textItem));
    data.schema.insert(QStringLiteral("seasons"), schemaEntry(intCount, "count"));
    data.schema.insert(QStringLiteral("title"), schemaEntry({}));
    data.schema.insert(QStringLiteral("alias"), schemaEntry({}));
    // The English entries fit the schema and serve as the measure for the others; the only key
    // they lack is the one added to the schema further down.
    data.messages[QStringLiteral("en")] = QJsonObject{
        {QStringLiteral("copied"), QStringLiteral("{item} copied")},
        {QStringLiteral("seasons"), forms({{"one", "1 season"}, {"other", "{count} seasons"}})},
        {QStringLiteral("title"), QStringLiteral("Title")},
        {QStringLiteral("alias"), QStringLiteral("Title")},
    };
    data.messages[QStringLiteral("de")] = QJsonObject{
        {QStringLiteral("copied"), QStringLiteral("{thing} kopiert")},                      // placeholder renamed
        {QStringLiteral("seasons"), forms({{"one", "1 Staffel"}, {"few", "{count} Staffeln"}})}, // no other
        {QStringLiteral("extra"), QStringLiteral("?")},                                       // unknown key
        {QStringLiteral("alias"), QJsonObject{{QStringLiteral("sameAs"), QStringLiteral("nowhere")}}},
    };
    // One bad text can raise two issues: "copié {" has a brace that is never closed and also lacks
    // {item}.
    data.messages[QStringLiteral("fr")] = QJsonObject{
        {QStringLiteral("copied"), QStringLiteral("copié {")},                                   // lone brace, no item
        {QStringLiteral("seasons"), forms({{"one", "1 saison"}, {"other", "{count} saisons"}})}, // 0 would say "1"
        {QStringLiteral("title"), QStringLiteral("Titre")},
    };
    // The counterpart of the French entry: with a zero form, 0 reads "0 temporadas", so the
    // written-out 1 in the one form is no fault.
    data.messages[QStringLiteral("pt")] = QJsonObject{
        {QStringLiteral("seasons"),
         forms({{"zero", "{count} temporadas"}, {"one", "1 temporada"}, {"other", "{count} temporadas"}})},
    };
    data.messages[QStringLiteral("ar")] = QJsonObject{};
    // English has no text for this key and nothing to fall back to, so it is reported even with
    // fallbacks allowed. The insert has to come before the validator is built from the data.
    data.schema.insert(QStringLiteral("onlyInSchema"), schemaEntry({}));

    const CatalogueValidator validator(data);
    const auto issues = validator.validate(/*allowFallback=*/true);
    EXPECT_TRUE(hasIssue(issues, Kind::MissingKey, QStringLiteral("en"), QStringLiteral("onlyInSchema")));
    EXPECT_TRUE(hasIssue(issues, Kind::PlaceholderMismatch, QStringLiteral("de"), QStringLiteral("copied")));
    EXPECT_TRUE(hasIssue(issues, Kind::PluralWithoutOther, QStringLiteral("de"), QStringLiteral("seasons")));
    EXPECT_TRUE(hasIssue(issues, Kind::UnknownKey, QStringLiteral("de"), QStringLiteral("extra")));
    EXPECT_TRUE(hasIssue(issues, Kind::BrokenAlias, QStringLiteral("de"), QStringLiteral("alias")));
    EXPECT_TRUE(hasIssue(issues, Kind::MalformedText, QStringLiteral("fr"), QStringLiteral("copied")));
    EXPECT_TRUE(hasIssue(issues, Kind::PlaceholderMismatch, QStringLiteral("fr"), QStringLiteral("copied")));
    EXPECT_TRUE(hasIssue(issues, Kind::ZeroFormMissing, QStringLiteral("fr"), QStringLiteral("seasons")));
    EXPECT_FALSE(hasIssue(issues, Kind::ZeroFormMissing, QStringLiteral("pt"), QStringLiteral("seasons")));
    // fallbacks are allowed here, so Arabic's empty file is no fault
    for (const CatalogueIssue &i : issues)
        EXPECT_NE(i.language, u"ar") << describe({i});
    // The data is the same and only the mode differs: the empty Arabic file that raised nothing
    // above now lacks its keys, with title taken as the sample.
    const auto strict = validator.validate(/*allowFallback=*/false);
    EXPECT_TRUE(hasIssue(strict, Kind::MissingKey, QStringLiteral("ar"), QStringLiteral("title")));

    // The two rows fail for different reasons but give the same kind: French has "Titre" where the
    // row wants "Le titre", and Portuguese has no title at all.
    const auto fixed = validator.checkFixedRows(
        {{QStringLiteral("fr"), QStringLiteral("title"), QJsonValue(QStringLiteral("Le titre"))},
         {QStringLiteral("pt"), QStringLiteral("title"), QJsonValue(QStringLiteral("Título"))}});
    EXPECT_TRUE(hasIssue(fixed, Kind::FixedRowDiffers, QStringLiteral("fr"), QStringLiteral("title")));
    EXPECT_TRUE(hasIssue(fixed, Kind::FixedRowDiffers, QStringLiteral("pt"), QStringLiteral("title")));
}

TEST(CatalogueValidator, FixedCountFormsLeaveTheSentenceAroundThemFree)
{
    CatalogueData data;
    data.schema.insert(QStringLiteral("expires"),
                       QJsonObject{{QStringLiteral("params"), QJsonArray{QJsonArray{QStringLiteral("days"), QStringLiteral("int")}}},
                                   {QStringLiteral("count"), QStringLiteral("days")},
                                   {QStringLiteral("pluralSlot"), QStringLiteral("duration")}});
    QJsonObject arabic = forms({{"one", "يوم واحد"}, {"other", "{days} يوم"}});
    arabic.insert(QStringLiteral("frame"), QStringLiteral("ينتهي خلال {duration}."));
    data.messages[QStringLiteral("ar")] = QJsonObject{{QStringLiteral("expires"), arabic}};
    const CatalogueValidator validator(data);
    // These are the stored forms without the frame. If the two objects were compared whole they
    // would differ, and the check for an empty result below would fail.
    const FixedRow sameForms{QStringLiteral("ar"), QStringLiteral("expires"),
                             QJsonValue(forms({{"one", "يوم واحد"}, {"other", "{days} يوم"}}))};
    // One form differs, "يوم" in place of "يوم واحد", and that is enough to be reported: leaving
    // the frame free must not loosen the forms.
    const FixedRow otherForms{QStringLiteral("ar"), QStringLiteral("expires"),
                              QJsonValue(forms({{"one", "يوم"}, {"other", "{days} يوم"}}))};
    EXPECT_TRUE(validator.checkFixedRows({sameForms}).empty());
    EXPECT_TRUE(hasIssue(validator.checkFixedRows({otherForms}), Kind::FixedRowDiffers, QStringLiteral("ar"),
                         QStringLiteral("expires")));
}
