/*
 * Gathers the lines of one catalogue file in a memory block, writes full blocks to a draft file
 * and swaps the finished draft into the target's place. A line passes through addLine or
 * endAppendedLine, which check and count it, then flushBuffer, seal and finally commit. Nothing
 * touches the target before replaceFile runs in commit. A writer destroyed before its commit
 * succeeds drops its draft.
 */
#include "catalog_disk_writer.h"

#include "atomic_file_replace.h"
#include "catalog_hash.h"
#include "catalog_profile_retirement.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tavoro {

CatalogDiskWriter::CatalogDiskWriter(QString targetPath)
    : m_targetPath(std::move(targetPath))
    , m_tmpPath(m_targetPath + QStringLiteral(".tmp"))
    , m_contentHash(kFnvOffsetBasis)
{
    // Runs before the folder and the draft are created, so a path refused here leaves nothing new
    // on disk.
    ensureCatalogPathNotRetired(m_targetPath);
    const QString folder = QFileInfo(m_targetPath).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileSystemError(QStringLiteral("cannot create %1").arg(folder), EACCES);
    m_sink.setFileName(m_tmpPath);
    // Unbuffered because m_buffer already gathers whole blocks; buffering in QFile would only copy
    // them again.
    if (!m_sink.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(m_tmpPath, m_sink.errorString()), EACCES);
    m_buffer.reserve(1 << 18);
}

CatalogDiskWriter::~CatalogDiskWriter()
{
    if (!m_finished)
        abort();
}

void CatalogDiskWriter::addLine(QByteArrayView utf8Line)
{
    // Checked before any state changes, so a refused line leaves the hash, the counters and the
    // block as they were.
    if (std::memchr(utf8Line.data(), '\n', utf8Line.size()) || std::memchr(utf8Line.data(), '\r', utf8Line.size()))
        throw std::invalid_argument("a catalogue line must not hold a line break");
    // The hash covers the line without its break, while m_bytesAdded counts it: two lines of {}
    // bring m_bytesAdded to 6.
    m_contentHash = fnv1aCombineUtf8(m_contentHash, utf8Line);
    m_buffer.append(utf8Line.data(), utf8Line.size());
    m_buffer.append('\n');
    ++m_lineCount;
    m_bytesAdded += utf8Line.size() + 1;
    if (++m_buffered >= kLinesPerBlock)
        flushBuffer();
}

void CatalogDiskWriter::endAppendedLine(qsizetype at)
{
    // A view into m_buffer, so its bytes must be read before the append below, which may move the
    // block; its size stays usable afterwards.
    const QByteArrayView line(m_buffer.constData() + at, m_buffer.size() - at);
    if (std::memchr(line.data(), '\n', line.size()) || std::memchr(line.data(), '\r', line.size())) {
        // Cuts off only the refused record; earlier lines of the block stay.
        m_buffer.truncate(at);
        throw std::invalid_argument("a catalogue line must not hold a line break");
    }
    m_contentHash = fnv1aCombineUtf8(m_contentHash, line);
    m_buffer.append('\n');
    ++m_lineCount;
    m_bytesAdded += line.size() + 1;
    if (++m_buffered >= kLinesPerBlock)
        flushBuffer();
}

void CatalogDiskWriter::addLine(QStringView line)
{
    addLine(QByteArrayView(line.toUtf8()));
}

void CatalogDiskWriter::add(const QJsonObject &map)
{
    addLine(QByteArrayView(QJsonDocument(map).toJson(QJsonDocument::Compact)));
}

void CatalogDiskWriter::flushBuffer()
{
    if (m_buffered <= 0)
        return;
    const qint64 size = m_buffer.size();
    const qint64 written = m_sink.write(m_buffer);
    // Emptied before the result is checked, so a block whose write failed is not written again.
    m_buffer.resize(0); // keeps the capacity for the next block
    m_buffered = 0;
    if (written != size)
        throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(m_tmpPath, m_sink.errorString()), EIO);
}

void CatalogDiskWriter::seal()
{
    if (m_sealed)
        return;
    flushBuffer();
    if (!m_sink.flush())
        throw FileSystemError(QStringLiteral("cannot write %1: %2").arg(m_tmpPath, m_sink.errorString()), EIO);
    m_sink.close();
    m_sealed = true;
}

void CatalogDiskWriter::commit()
{
    seal();
    replaceFile(m_tmpPath, m_targetPath);
    // Set only once the replacement has returned; if it throws, the destructor still removes the
    // draft.
    m_finished = true;
}

void CatalogDiskWriter::abort()
{
    // Keeps the destructor from aborting a second time.
    m_finished = true;
    m_buffer.clear();
    m_buffered = 0;
    m_sink.close();
    deleteFileQuietly(m_tmpPath);
}

} // namespace tavoro
