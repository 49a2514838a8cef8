#include "theme_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace tavoro {
namespace {
Q_LOGGING_CATEGORY(lcThemeFonts, "tavoro.theme")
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
            if (QFontDatabase::addApplicationFont(dir.filePath(file)) < 0) {
                qCWarning(lcThemeFonts) << "[THEME] cannot load font" << file;
                ok = false;
            }
        }
        return ok;
    }();
    return registered;
}

} // namespace tavoro
