// Writes the crash-test sequence from a start index and acknowledges each finished write on
// stdout, until it is killed.
#include "box_crash_ops.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    auto box = tavoro::BoxFile::open(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    for (qint64 i = std::atoll(argv[3]);; ++i) {
        tavoro::boxcrash::apply(*box, i);
        char line[32];
        const int n = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(i));
        if (::write(1, line, size_t(n)) != n)
            return 3;
    }
}
