// Writes one catalogue JSON-lines file: lines go to target + ".tmp" in blocks of 256 and the
// file is published by replaceFile on commit, so readers see the old or the new file whole.
// lineCount and contentHash (FNV-1a over the lines' UTF-16 units) feed content signatures.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QJsonObject>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace tavoro {

class CatalogDiskWriter {
public:
    static constexpr int kLinesPerBlock = 256;

    // Creates the target's folder and opens target + ".tmp", truncating it. Throws
    // FileSystemError.
    explicit CatalogDiskWriter(QString targetPath);
    // A writer left without commit or abort aborts.
    ~CatalogDiskWriter();
    CatalogDiskWriter(const CatalogDiskWriter &) = delete;
    CatalogDiskWriter &operator=(const CatalogDiskWriter &) = delete;

    // One compact JSON text (UTF-8) without line breaks; throws std::invalid_argument for a
    // line holding a line break, which would split the record.
    void addLine(QByteArrayView utf8Line);
    void addLine(QStringView line);
    void add(const QJsonObject &map);
    // Records with toJsonText() (Movie, Series, StreamItem, Category).
    template<typename Range>
    void addAll(const Range &items)
    {
        for (const auto &item : items)
            add(item);
    }
    // One record's line, written straight into the block when the record can append its text.
    template<typename Record>
    void add(const Record &record)
    {
        if constexpr (requires(QByteArray &out) { record.appendJsonText(out); }) {
            const qsizetype at = m_buffer.size();
            record.appendJsonText(m_buffer);
            endAppendedLine(at);
        } else {
            addLine(QByteArrayView(record.toJsonText()));
        }
    }

    // Hands the rest to the file and closes it, leaving the draft complete beside the target
    // for a publish that includes other files. Throws; the caller then aborts.
    void seal();
    // Seals the draft unless it is sealed, and publishes it. Throws; the caller then aborts.
    void commit();
    // Drops the draft; the target stays as it was. Never throws.
    void abort();

    const QString &targetPath() const { return m_targetPath; }
    const QString &tmpPath() const { return m_tmpPath; }
    qint64 lineCount() const { return m_lineCount; }
    std::uint64_t contentHash() const { return m_contentHash; }
    int buffered() const { return m_buffered; }
    // Bytes of the lines so far, line breaks included: where the next line starts in the file.
    qint64 bytesAdded() const { return m_bytesAdded; }

private:
    void flushBuffer();
    // The line appended to the block from `at` on: checked, counted and ended.
    void endAppendedLine(qsizetype at);

    QString m_targetPath;
    QString m_tmpPath;
    QFile m_sink;
    QByteArray m_buffer;
    int m_buffered{0};
    qint64 m_lineCount{0};
    qint64 m_bytesAdded{0};
    std::uint64_t m_contentHash;
    bool m_finished{false};
    bool m_sealed{false};
};

} // namespace tavoro
