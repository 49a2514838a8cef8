// Publishes the four derived files of one kind over and over, each generation a different
// number of lines, until it is killed. Prints "generation N" after each complete generation.
#include "core/catalog_store/catalog_disk_writer.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const char *names[] = {"p1__movies_canonical.jsonl", "p1__movies_search_index.jsonl", "p1__movies_scoring.jsonl",
                           "p1__movies_variant_index.jsonl"};
    for (qint64 generation = 1;; ++generation) {
        // Line count follows the generation, so a mix of two versions shows as a wrong count.
        const int lines = 2000 + int(generation % 7) * 300;
        for (const char *name : names) {
            tavoro::CatalogDiskWriter writer(folder + QLatin1Char('/') + QString::fromLatin1(name));
            for (int i = 0; i < lines; ++i) {
                const QByteArray line = "{\"gen\":" + QByteArray::number(generation) + ",\"i\":" + QByteArray::number(i) +
                                        ",\"of\":" + QByteArray::number(lines) + ",\"name\":\"Caf\xc3\xa9 \xe2\x80\x94 " +
                                        QByteArray::number(i) + "\"}";
                writer.addLine(QByteArrayView(line));
            }
            writer.commit();
        }
        std::printf("generation %lld\n", static_cast<long long>(generation));
        std::fflush(stdout);
    }
}
