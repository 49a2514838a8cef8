// Writes a gzip file as the bytes arrive (deflate level 6, memory level 8, window 15, gzip
// header): only one buffer of compressed output is ever held. With a cap, the write that would
// take the file past it fails with GzipFileTooLarge, so an oversized archive is never finished.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

#include <exception>
#include <optional>

namespace tavoro {

class GzipFileTooLarge : public std::exception {
public:
    const char *what() const noexcept override { return "archive above its size cap"; }
};

class GzipFileError : public std::exception {
public:
    const char *what() const noexcept override { return "archive could not be written"; }
};

class GzipFileWriter {
public:
    // Creates the file exclusively (an existing file is an error); throws GzipFileError.
    explicit GzipFileWriter(const QString &path, std::optional<qint64> maxBytes = std::nullopt);
    ~GzipFileWriter();
    GzipFileWriter(const GzipFileWriter &) = delete;
    GzipFileWriter &operator=(const GzipFileWriter &) = delete;

    void write(const QByteArray &bytes);
    // Flushes the stream's end and closes the file; returns the compressed size.
    qint64 finish();
    qint64 compressedBytes() const { return m_written; }

private:
    void pump(int flush);

    QFile m_file;
    z_stream m_z{};
    bool m_open{false};
    std::optional<qint64> m_maxBytes;
    qint64 m_written{0};
};

} // namespace tavoro
