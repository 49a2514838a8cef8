// The one-entry M3U handed to another player. It holds the stream URL with the provider's
// credentials, so it lives in a folder only the user can enter, is created exclusively with
// owner-only access, and is deleted once the player has started or at the next start.
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

class HandoffPlaylistFile {
public:
    // folder: where hand-off files go; created 0700 when missing.
    explicit HandoffPlaylistFile(QString folder);

    // The default folder: "tavoro-handoff-<uid>" in the temporary folder.
    static QString defaultFolder();
    // True for http(s) URLs with a host and without control characters or blanks.
    static bool isAcceptableStreamUrl(const QString &url);
    // "corvane_stream_<|hash|>_<ms>.m3u"
    static QString fileNameFor(const QString &url, qint64 nowMs);
    static QByteArray contentFor(const QString &url);

    // Writes the file and returns its absolute path; none on any failure (folder not private,
    // unsafe URL, write error). A file of the same name is replaced.
    std::optional<QString> write(const QString &url, qint64 nowMs) const;
    // Deletes hand-off files left by an earlier run. A file written within the last minute
    // (by the time in its name) may belong to another instance still handing it over: it stays,
    // and that instance deletes it.
    int removeLeftovers(qint64 nowMs) const;
    static void remove(const QString &path);

    const QString &folder() const { return m_folder; }

private:
    bool ensurePrivateFolder() const;
    QString m_folder;
};

} // namespace tavoro
