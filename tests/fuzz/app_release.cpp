// The published release record and release notes from the backend, version texts compared with
// the running version, and the note text the dialogs split into lines.

#include "core/backend/backend_errors.h"
#include "core/updates/app_version.h"
#include "core/updates/release_notes_prompt.h"
#include "fuzz_support.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject()) {
        // A refused record is an expected outcome. It skips the status and minimum version steps,
        // but the release notes of the same object are still read below.
        try {
            const AppRelease release = AppRelease::fromJson(doc.object());
            resolveAppUpdateStatus(QStringLiteral("1.0.0"), release);
            if (release.minimumSupported)
                compareAppVersions(release.version, *release.minimumSupported);
        } catch (const BackendApiException &) {
        }
        for (const ReleaseNote &note : ReleaseNote::listFromJson(doc.object())) {
            compareAppVersions(note.version, QStringLiteral("2.4"));
            releaseNoteLines(note.notes);
        }
    }
    const QString text = QString::fromUtf8(body);
    // The first line break parts the two versions: "1.0\n2.0" compares 1.0 with 2.0. Without a
    // break the whole text is compared with an empty one.
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    const QString a = cut < 0 ? text : text.left(cut);
    const QString b = cut < 0 ? QString() : text.mid(cut + 1);
    const int ab = compareAppVersions(a, b);
    // Swapping the sides must exactly negate the result: 1 one way needs -1 the other, and 0 needs
    // 0.
    if (ab != -compareAppVersions(b, a))
        __builtin_trap();
    AppVersion{a, b}.isBeta();
    releaseNoteLines(text);
    return 0;
}
