/*
 * Checks how a raw setting becomes the URL the app will use. Text goes through
 * BackendConfiguration::fromDotEnv together with a process environment, and the result is either
 * resolved directly to a backend address or put into a provider container whose endpoints are then
 * read back. The same rule recurs throughout: https is accepted for any host, plain http only for
 * this machine, and a refused value gives way to the default. The TMDB image host is process-wide
 * state, so the test that changes it must also restore it.
 */
#include "core/backend/backend_configuration.h"
#include "core/backend/tmdb_key_source.h"
#include "core/models/tmdb_image_host.h"
#include "core/tmdb/tmdb_cells.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

TEST(BackendConfiguration, BaseUrlIsTrimmedLosesOneSlashAndBlankIsBuiltIn)
{
    EXPECT_EQ(normalizeBackendBaseUrl(QStringLiteral("  https://api.example.com/  ")), QStringLiteral("https://api.example.com"));
    // Only one slash is removed, so "//" at the end leaves "/" behind instead of a bare host.
    EXPECT_EQ(normalizeBackendBaseUrl(QStringLiteral("https://api.example.com//")), QStringLiteral("https://api.example.com/"));
    EXPECT_EQ(normalizeBackendBaseUrl(QStringLiteral("   ")), builtInBackendBaseUrl());
    EXPECT_TRUE(builtInBackendBaseUrl().startsWith(QLatin1String("https://")));
}

TEST(BackendConfiguration, PlainHttpOnlyForLoopbackHosts)
{
    const std::vector<std::pair<const char *, bool>> cases{
        {"https://api.example.com", true},  {"http://127.0.0.1:8080", true}, {"http://127.8.9.1", true},
        {"http://localhost:9000/", true},   {"http://[::1]:9000", true},     {"http://api.example.com", false},
        {"http://10.0.0.5:8080", false},    {"ftp://127.0.0.1", false},      {"not a url", false},
        {"https://", false},
    };
    for (const auto &[url, ok] : cases)
        EXPECT_EQ(isAcceptableBackendUrl(QString::fromLatin1(url)), ok) << url;
}

TEST(BackendConfiguration, EnvironmentWinsOverTheFileAndARefusedUrlFallsBack)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("TAVORO_BACKEND_URL"), QStringLiteral(" http://127.0.0.1:7000/ "));
    // The file text covers a comment line, an export prefix and both quote styles. The environment
    // replaces only the key it also defines, so GOOGLE_CLIENT_SECRET still comes from the file.
    const auto fromEnv = BackendConfiguration::fromDotEnv("# demo\nexport TAVORO_BACKEND_URL=\"https://file.example.com\"\nGOOGLE_CLIENT_SECRET='s'\n", env);
    // The spaces are gone but the final slash remains: resolving does not apply the slash removal
    // of normalizeBackendBaseUrl.
    EXPECT_EQ(resolveBackendBaseUrl(fromEnv), QStringLiteral("http://127.0.0.1:7000/"));
    EXPECT_EQ(fromEnv.value(QStringLiteral("GOOGLE_CLIENT_SECRET")), QStringLiteral("s"));

    const auto fromFile = BackendConfiguration::fromDotEnv("TAVORO_BACKEND_URL = https://file.example.com\n", {});
    EXPECT_EQ(resolveBackendBaseUrl(fromFile), QStringLiteral("https://file.example.com"));

    const auto refused = BackendConfiguration::fromDotEnv("TAVORO_BACKEND_URL=http://backend.example.com\n", {});
    EXPECT_EQ(resolveBackendBaseUrl(refused), builtInBackendBaseUrl());
    EXPECT_EQ(resolveBackendBaseUrl(BackendConfiguration{}), builtInBackendBaseUrl());
}

TEST(BackendConfiguration, ATmdbStandInOnThisMachineReplacesTheApiAndImageHosts)
{
    struct Case {
        const char *configured;
        const char *apiBase;
        const char *imageBase;
    };
    const std::vector<Case> cases{
        {"", "https://api.themoviedb.org/3", "https://image.tmdb.org"},
        {"http://127.0.0.1:8123/", "http://127.0.0.1:8123/3", "http://127.0.0.1:8123"},
        // plain http elsewhere is refused: the real hosts stay
        {"http://tmdb.example", "https://api.themoviedb.org/3", "https://image.tmdb.org"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.configured);
        QProcessEnvironment env;
        // The empty row leaves the variable unset, which is not the same as setting it to an empty
        // value.
        if (*c.configured)
            env.insert(QStringLiteral("TAVORO_TMDB_URL"), QString::fromLatin1(c.configured));
        const auto configuration = BackendConfiguration::fromDotEnv({}, env);
        fw::ProviderContainer cells({backendConfigurationProvider.overrideWithValue(configuration), backendTmdbEndpointsOverride()});
        EXPECT_EQ(cells.read(tmdbEndpointsProvider).apiBase, QUrl(QString::fromLatin1(c.apiBase)));
        // Start each row from the real host, otherwise the loopback host set by the second row
        // could still be there when the third expects the default.
        setTmdbImageBaseUrl(QStringLiteral("https://image.tmdb.org"));
        applyConfiguredTmdbImageHost(configuration);
        EXPECT_EQ(tmdbImageBaseUrl(), QString::fromLatin1(c.imageBase));
    }
    // Later tests in this process would otherwise inherit the last host applied.
    setTmdbImageBaseUrl(QStringLiteral("https://image.tmdb.org"));
}

TEST(BackendConfiguration, AVideoSiteStandInOnThisMachineReplacesTheTrailersSite)
{
    struct Case {
        const char *configured;
        const char *siteBase;
    };
    const std::vector<Case> cases{
        {"", "https://www.youtube.com"},
        {"http://127.0.0.1:8124/", "http://127.0.0.1:8124"},
        {"https://videos.example", "https://videos.example"},
        // plain http elsewhere is refused: the real site stays
        {"http://videos.example", "https://www.youtube.com"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.configured);
        QProcessEnvironment env;
        if (*c.configured)
            env.insert(QStringLiteral("TAVORO_VIDEO_SITE_URL"), QString::fromLatin1(c.configured));
        const auto configuration = BackendConfiguration::fromDotEnv({}, env);
        fw::ProviderContainer cells({backendConfigurationProvider.overrideWithValue(configuration), backendTmdbEndpointsOverride()});
        EXPECT_EQ(cells.read(tmdbEndpointsProvider).videoSiteBase, QUrl(QString::fromLatin1(c.siteBase)));
        // the TMDB host is not touched by it
        EXPECT_EQ(cells.read(tmdbEndpointsProvider).apiBase, QUrl(QStringLiteral("https://api.themoviedb.org/3")));
    }
}

} // namespace
} // namespace tavoro
