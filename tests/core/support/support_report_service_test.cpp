#include "core/api/xtream_providers.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_session_notifier.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/observability/app_log_buffer.h"
#include "core/observability/crash_event.h"
#include "core/support/catalog_report.h"
#include "core/profiles/active_profile.h"
#include "core/support/support_report_service.h"
#include "updates_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

namespace tavoro::testing {
namespace {
using fakes::FakeReply;

constexpr auto kEmail = "maria@example.com";
constexpr auto kPassword = "correct-horse-9";
const QString kCanary = QStringLiteral("CanaryPass7731");

class SupportReportTest : public UpdatesTest {
protected:
    void SetUp() override
    {
        UpdatesTest::SetUp();
        appLogBuffer().clear();
        backend.addAccount(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword));
        fw::ProviderContainer &c = makeContainer(QStringLiteral("2.4.0"), {catalogDiskStoreProvider.overrideWithValue(CatalogDiskStore(dir.file(QStringLiteral("data"))))});
        runTask(c.read(tavoroBackendClientProvider)->login(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
        QDir().mkpath(tempRoot());
    }
    void TearDown() override
    {
        appLogBuffer().clear();
        UpdatesTest::TearDown();
    }

    QString tempRoot() const { return work.file(QStringLiteral("tmp")); }
    QStringList leftovers() const
    {
        QStringList out;
        QDirIterator it(tempRoot(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out.append(it.next());
        return out;
    }
    QString send(const QString &note)
    {
        SupportReportService service(*container, tempRoot());
        return runTask(service.send(note));
    }
    void signedInPanel()
    {
        Credential credential;
        credential.serverUrl = QStringLiteral("http://panel.example:8080");
        credential.username = QStringLiteral("anna");
        credential.password = kCanary;
        container->read(credentialProvider.notifier()).set(credential);
    }
    void writeCatalog(const QString &profileId, const QString &kind, const QByteArray &lines)
    {
        const QString path = container->read(catalogDiskStoreProvider)->_path(profileId, kind);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
    }

    TempDir work;
};

TEST_F(SupportReportTest, ReportCarriesTheScrubbedLogAndTheCatalogueButNoSecret)
{
    signedInPanel();
    appLogBuffer().add(QStringLiteral("[PLAYER] open http://panel.example:8080/live/anna/%1/42.ts").arg(kCanary));
    appLogBuffer().add(QStringLiteral("[API] GET /player_api.php?username=anna&password=%1&action=get_live_streams").arg(kCanary));
    appLogBuffer().add(QStringLiteral("[AUTH] Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.%1.sig").arg(kCanary));
    appLogBuffer().add(QStringLiteral("[HOME] rails ready"));
    container->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), *storage);
    writeCatalog(QStringLiteral("p1"), QStringLiteral("live"),
                 QStringLiteral(R"({"stream_id":42,"name":"Sport 1","stream_icon":"http://img.example/%1.png","direct_source":"http://panel.example:8080/live/anna/%1/42.ts"})"
                                "\n")
                     .arg(kCanary)
                     .toUtf8());

    EXPECT_EQ(send(QStringLiteral("  It froze on channel 42  ")), QStringLiteral("rep-1"));
    const auto reports = backend.supportReports();
    ASSERT_EQ(reports.size(), 1);
    const auto &r = reports.at(0);
    EXPECT_EQ(r.message, QStringLiteral("It froze on channel 42"));
    const QString log = QString::fromUtf8(r.logText);
    EXPECT_TRUE(log.startsWith(QStringLiteral(R"({"type":"header","schema":1,"created_at":")"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(R"("app_version":"2.4.0","app_build":"57","platform":"macos","layout":"desktop")")));
    EXPECT_TRUE(log.contains(QStringLiteral(R"("playlist_kind":"xtream","window_seconds":180)")));
    EXPECT_TRUE(log.contains(QStringLiteral("===== tavoro (4 lines) =====")));
    EXPECT_TRUE(log.contains(QStringLiteral("[HOME] rails ready")));
    ASSERT_TRUE(r.catalogText);
    const QString catalog = QString::fromUtf8(*r.catalogText);
    EXPECT_TRUE(catalog.contains(QStringLiteral(R"({"type":"live","stream_id":42,"name":"Sport 1","has_image":true})"))) << catalog.toStdString();
    EXPECT_TRUE(catalog.contains(QStringLiteral(R"("counts":{"movie":0,"series":0,"live":1})")));
    for (const QString &text : {log, catalog, r.message}) {
        EXPECT_FALSE(text.contains(kCanary)) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(kPassword)));
    }
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
}

// Providers put anything in names: a link with the password, the password itself, a numeric
// password that equals an id. None of it may reach the backend, in any attachment.
TEST_F(SupportReportTest, CanaryPasswordReachesNoByteOfAnyAttachment)
{
    signedInPanel();
    setLastRoute(QStringLiteral("/player/live/42?url=http://panel.example:8080/live/anna/%1/42.ts").arg(kCanary));
    appLogBuffer().add(QStringLiteral("[LIVE] tuned %1").arg(kCanary));
    container->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), *storage);
    writeCatalog(QStringLiteral("p1"), QStringLiteral("movies"),
                 QStringLiteral(R"({"stream_id":7,"name":"Backup %1","genre":["Drama","http://x.example/get.php?password=%1"],"category_id":"1"})"
                                "\n"
                                R"({"stream_id":8,"name":"http://panel.example:8080/movie/anna/%1/8.mkv","category_id":"1"})"
                                "\n")
                     .arg(kCanary)
                     .toUtf8());
    const auto cache = container->read(playlistCatalogCacheProvider);
    Category vip;
    vip.categoryId = QStringLiteral("1");
    vip.categoryName = QStringLiteral("VIP %1").arg(kCanary);
    runTask(cache->saveCachedVodCategories({vip}, QStringLiteral("p1")));

    send(QStringLiteral("my password is %1").arg(kCanary));
    setLastRoute(QString());
    ASSERT_EQ(backend.supportReports().size(), 1);
    const auto &r = backend.supportReports().at(0);
    ASSERT_TRUE(r.catalogText);
    const QString catalog = QString::fromUtf8(*r.catalogText);
    EXPECT_TRUE(catalog.contains(QStringLiteral(R"("category_name":"VIP ***")"))) << catalog.toStdString();
    EXPECT_TRUE(catalog.contains(QStringLiteral(R"("name":"Backup ***")"))) << catalog.toStdString();
    for (const QByteArray &bytes : {r.logText, *r.catalogText, r.message.toUtf8()})
        EXPECT_FALSE(bytes.contains(kCanary.toUtf8())) << bytes.toStdString();
}

TEST(SupportReportArchives, NumericPasswordEqualToAnIdIsMasked)
{
    const OrderedJson entry = sanitizeCatalogEntry(CatalogReportKind::live, QJsonObject{{QStringLiteral("stream_id"), 918273}, {QStringLiteral("name"), QStringLiteral("Sport")}},
                                                   {QStringLiteral("918273")});
    EXPECT_EQ(orderedJsonObject(entry), QByteArray(R"({"type":"live","stream_id":"***","name":"Sport","has_image":false})"));
}

TEST_F(SupportReportTest, WithoutProfileOrEntriesOnlyTheLogIsSent)
{
    send(QStringLiteral("   "));
    ASSERT_EQ(backend.supportReports().size(), 1);
    EXPECT_FALSE(backend.supportReports().at(0).catalogText);
    EXPECT_TRUE(backend.supportReports().at(0).message.isEmpty());
    EXPECT_EQ(backend.lastRequest()->part("message"), nullptr);

    container->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), *storage);
    writeCatalog(QStringLiteral("p1"), QStringLiteral("movies"), "\n{broken\n");
    send(QString());
    EXPECT_FALSE(backend.supportReports().at(1).catalogText);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(SupportReportTest, FailedUploadLeavesNoArchiveBehind)
{
    backend.failNext(QStringLiteral("/support/report"), FakeReply::error(503));
    SupportReportService service(*container, tempRoot());
    try {
        runTask(service.send(QStringLiteral("x")));
        ADD_FAILURE() << "the upload should fail";
    } catch (const SupportReportException &e) {
        EXPECT_EQ(e.failure(), SupportReportFailure::unavailable);
    }
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
}

TEST_F(SupportReportTest, LogArchiveAboveFiveMebibytesIsRefusedBeforeUpload)
{
    // random text hardly compresses: 4,000 lines of 4,000 characters stay far above 5 MiB
    QString noise(4000, QLatin1Char(' '));
    for (int i = 0; i < 4000; ++i) {
        for (auto &ch : noise)
            ch = QLatin1Char(char('!' + QRandomGenerator::global()->bounded(90)));
        appLogBuffer().add(noise);
    }
    SupportReportService service(*container, tempRoot());
    try {
        runTask(service.send(QString()));
        ADD_FAILURE() << "the log archive should be refused";
    } catch (const SupportReportException &e) {
        EXPECT_EQ(e.failure(), SupportReportFailure::tooLarge);
    }
    EXPECT_EQ(backend.supportReports().size(), 0);
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
} // namespace tavoro::testing
