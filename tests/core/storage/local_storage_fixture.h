// A LocalStorage over a temporary application folder, with secrets in memory and error
// reports collected.
#pragma once

#include "core/observability/report_error.h"
#include "core/storage/box_store.h"
#include "core/storage/local_storage.h"
#include "framework/secret_store.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace tavoro::testing {

class LocalStorageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::SecretStore::setInstance(&secrets);
        previousSink = setErrorReportSink([this](const ErrorReport &r) { reports.push_back(r); });
    }
    void TearDown() override
    {
        LocalStorage::shutdown();
        setErrorReportSink(previousSink);
        fw::SecretStore::setInstance(nullptr);
    }

    void init() { runTask(LocalStorage::init(dir.path())); }
    void restart()
    {
        LocalStorage::shutdown();
        init();
    }
    QString storeFolder() const { return QDir(dir.path()).filePath(QStringLiteral("boxes")); }

    // Whether any file in the store folder holds the bytes.
    bool storeFilesContain(const QByteArray &needle) const
    {
        QDirIterator it(storeFolder(), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
                return true;
        }
        return false;
    }

    bool reported(const QString &contextPart) const
    {
        for (const auto &r : reports)
            if (r.context.contains(contextPart))
                return true;
        return false;
    }

    TempDir dir;
    fw::MemorySecretStore secrets;
    std::vector<ErrorReport> reports;
    ErrorReportSink previousSink;
};

} // namespace tavoro::testing
