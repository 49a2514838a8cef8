/*
 * Compresses bytes with zlib into a newly created file. write() hands each block to pump(), which
 * drains the output it yields, and finish() ends the stream, so it must come once and last. m_open
 * records whether the zlib state still has to be freed.
 */
#include "gzip_file_writer.h"

namespace tavoro {

namespace {
constexpr int kLevel = 6;
// Adding 16 to the 15 window bits asks zlib for a gzip wrapper.
constexpr int kGzipWindow = 15 + 16;
constexpr int kMemoryLevel = 8;
constexpr int kChunk = 64 * 1024;
} // namespace

GzipFileWriter::GzipFileWriter(const QString &path, std::optional<qint64> maxBytes) : m_file(path), m_maxBytes(maxBytes)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw GzipFileError();
    if (deflateInit2(&m_z, kLevel, Z_DEFLATED, kGzipWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        m_file.close();
        throw GzipFileError();
    }
    m_open = true;
}

GzipFileWriter::~GzipFileWriter()
{
    if (m_open)
        deflateEnd(&m_z);
}

void GzipFileWriter::write(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    m_z.avail_in = uInt(bytes.size());
    pump(Z_NO_FLUSH);
}

qint64 GzipFileWriter::finish()
{
    m_z.next_in = nullptr;
    m_z.avail_in = 0;
    pump(Z_FINISH);
    deflateEnd(&m_z);
    // Cleared before the flush can throw, so the destructor does not free the state twice.
    m_open = false;
    if (!m_file.flush())
        throw GzipFileError();
    m_file.close();
    return m_written;
}

void GzipFileWriter::pump(int flush)
{
    char out[kChunk];
    int rc = Z_OK;
    // A full output buffer may mean more is waiting, so the loop goes round again; Z_FINISH also
    // has to reach Z_STREAM_END.
    do {
        m_z.next_out = reinterpret_cast<Bytef *>(out);
        m_z.avail_out = kChunk;
        rc = deflate(&m_z, flush);
        if (rc == Z_STREAM_ERROR)
            throw GzipFileError();
        const qint64 produced = kChunk - m_z.avail_out;
        // Checked before the file write: with a cap of 100 and 90 written, 20 more bytes throw and
        // the file stays at 90.
        if (m_maxBytes && m_written + produced > *m_maxBytes)
            throw GzipFileTooLarge();
        if (produced > 0 && m_file.write(out, produced) != produced)
            throw GzipFileError();
        m_written += produced;
    } while (m_z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
}

} // namespace tavoro
