// A scratch folder for a benchmark's stage. The stages live to the process's end (they are never
// destroyed, so their views and cells meet no teardown order), and a QTemporaryDir of theirs was
// never removed: each run of a window benchmark left its catalogue (up to 200 MB) in the temp
// folder. These folders are removed as the process ends, by exit or by returning from main.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class BenchFolder {
public:
    BenchFolder() : m_path(root().filePath(QString::number(++count())))
    {
        QDir().mkpath(m_path);
    }
    BenchFolder(const BenchFolder &) = delete;
    BenchFolder &operator=(const BenchFolder &) = delete;

    QString path() const { return m_path; }

private:
    static QTemporaryDir &root()
    {
        static QTemporaryDir dir;
        return dir;
    }
    static int &count()
    {
        static int n = 0;
        return n;
    }

    QString m_path;
};
