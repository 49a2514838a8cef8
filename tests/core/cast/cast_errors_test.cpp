/*
 * Checks the text shown for cast errors at two levels: the lookup from an error to a localized
 * sentence, and a real failed connection reported through the controller. The first test walks the
 * supported languages against a fixed list of errors, with English as the yardstick. The second
 * switches the app-wide language, casts to a closed port and reads the resulting state, so the
 * language is shared state that has to be put back afterwards.
 */
#include "core/cast/cast_errors.h"
#include "core/cast/cast_notifier.h"
#include "core/cast/cast_session.h"
#include "l10n/app_localizations_lookup.h"
#include "l10n/language_controller.h"
#include "test_support.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::cast;

namespace {

// The loop over errors sees just the values listed here, so a new error goes untested until it is
// added.
constexpr CastError kEveryCastError[] = {
    CastError::connectFailed, CastError::connectionLost, CastError::sessionEnded,   CastError::stopped,
    CastError::needsFfmpeg,   CastError::noDevice,       CastError::receiverNotStarted, CastError::noResponse,
    CastError::rejected,      CastError::playbackError,  CastError::cancelled,      CastError::finished,
    CastError::stoppedWithReason, CastError::playbackFailed, CastError::failed,     CastError::unavailable,
    CastError::airPlayUnavailable,
};

// Puts the interface language back for the tests after.
struct InterfaceLanguage {
    explicit InterfaceLanguage(AppLanguageMode mode) { LanguageController::instance()->setMode(mode); }
    // Sets English rather than the mode found at construction, so tests that follow must expect
    // English.
    ~InterfaceLanguage() { LanguageController::instance()->setMode(AppLanguageMode::english); }
};

} // namespace

TEST(CastErrors, EveryLanguageHasItsOwnTextWithTheDetailsFilledIn)
{
    const auto english = lookupAppLocalizations(QStringLiteral("en"));
    for (const QString &code : kAppLocalizationsSupportedLocales) {
        const auto l10n = lookupAppLocalizations(code);
        for (const CastError e : kEveryCastError) {
            const QString text = castErrorText(*l10n, e, QStringLiteral("192.168.1.20"), QStringLiteral("8009"));
            // A placeholder that was not filled in would still show its opening brace.
            EXPECT_FALSE(text.contains(QLatin1Char('{'))) << code.toStdString() << " " << int(e);
            if (code != u"en")
                EXPECT_NE(text, castErrorText(*english, e, QStringLiteral("192.168.1.20"), QStringLiteral("8009")))
                    << code.toStdString() << " " << int(e) << " shows English";
        }
        const QString connect = castErrorText(*l10n, CastError::connectFailed, QStringLiteral("192.168.1.20"), QStringLiteral("8009"));
        EXPECT_TRUE(connect.contains(QLatin1String("192.168.1.20:8009"))) << code.toStdString();
        EXPECT_TRUE(castErrorText(*l10n, CastError::rejected, QStringLiteral("LOAD_FAILED")).contains(QLatin1String("LOAD_FAILED")));
    }
}

TEST(CastErrors, AFailedCastReadsInTheInterfaceLanguage)
{
    InterfaceLanguage arabic(AppLanguageMode::arabic);
    // Listening on port 0 lets the system choose a free port; closing the server leaves a port
    // number where nothing listens, so the connection fails.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();

    fw::ProviderContainer cells;
    tavoro::testing::runTask(cells.read(castProvider.notifier())
                                 .connectAndCastManual(QStringLiteral("127.0.0.1"), port, {.streamUrl = QStringLiteral("http://127.0.0.1:9/m/1.mp4")}));
    const CastState &s = cells.read(castProvider);
    EXPECT_EQ(s.error, QStringLiteral("تعذّر الاتصال بـ 127.0.0.1:%1. تأكّد من أن الجهاز قيد التشغيل ومتصل بالشبكة نفسها.").arg(port));
    EXPECT_TRUE(s.resumeLocalPlayback);
    // the diagnostics stay a log in English for a support report
    EXPECT_TRUE(s.diagnostics.join(QLatin1Char('\n')).contains(QLatin1String("Connection failed:")));
}
