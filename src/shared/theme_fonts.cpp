#include "theme_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QResource>

namespace tavoro {
namespace {
Q_LOGGING_CATEGORY(lcThemeFonts, "tavoro.theme")

// A font stored uncompressed is registered over the resource's own bytes: by its path Qt reads a
// copy for the database and FreeType another for each face it opens, kept as long as the app runs.
int addThemeFont(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 0)
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
    return QFontDatabase::addApplicationFont(path);
}
}

bool registerThemeFonts()
{
    static const bool registered = [] {
        bool ok = true;
        const QDir dir(QStringLiteral(":/TavoroTV/Shared/fonts"));
        const QStringList files = dir.entryList(QDir::Files);
        if (files.isEmpty()) {
            qCWarning(lcThemeFonts) << "[THEME] no fonts among the resources";
            return false;
        }
        for (const QString &file : files) {
            if (addThemeFont(dir.filePath(file)) < 0) {
                qCWarning(lcThemeFonts) << "[THEME] cannot load font" << file;
                ok = false;
            }
        }
        return ok;
    }();
    return registered;
}

} // namespace tavoro
