// A program's caches (posters, panel answers) in a folder of its own that goes with it: in the
// user's cache folder they piled up run after run, gigabytes of them, and a later run started
// from what an earlier one left. Programs it starts inherit the folder. Mesa's compiled shaders
// stay shared, as a user's would.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>

class OwnCacheHome {
public:
    OwnCacheHome()
        : m_userCache(qEnvironmentVariable("XDG_CACHE_HOME", QDir::homePath() + QStringLiteral("/.cache"))),
          m_dir(QDir::tempPath() + QStringLiteral("/tavoro-cache-XXXXXX"))
    {
        if (qEnvironmentVariableIsEmpty("MESA_SHADER_CACHE_DIR"))
            qputenv("MESA_SHADER_CACHE_DIR", QFile::encodeName(m_userCache));
        if (m_dir.isValid())
            qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.path()));
    }
    OwnCacheHome(const OwnCacheHome &) = delete;
    OwnCacheHome &operator=(const OwnCacheHome &) = delete;

    // Qt's compiled shaders too come from the user's folder, as a returning user's do, so a
    // measured frame does not compile what every start after the first finds ready. Once the
    // application's names are set: one of the folders is named after it.
    void shareCompiledShaders() const
    {
        if (!m_dir.isValid())
            return;
        const QString app = QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName();
        const QString folders[] = {QStringLiteral("qtshadercache-") + QSysInfo::buildAbi(),
                                   app + QStringLiteral("/_qt_QGfxShaderBuilder_") + QLatin1String(qVersion())};
        for (const QString &folder : folders) {
            const QString shared = m_userCache + QLatin1Char('/') + folder;
            const QString own = m_dir.path() + QLatin1Char('/') + folder;
            if (!QDir().mkpath(shared) || !QDir().mkpath(QFileInfo(own).path()))
                continue;
            QFile::link(shared, own);
        }
    }

private:
    QString m_userCache;
    QTemporaryDir m_dir;
};
