// Child of the player end's exit test: ends a player, lets nothing else hold it, and leaves
// with the end's report still queued, as a quit right after a player closed does. Exits 0
// unless that exit hangs or crashes.
#include "core/libmpv/libmpv_loader.h"
#include "features/player/engine/mpv_core.h"

#include <QCoreApplication>

#include <clocale>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (!tavoro::libmpv::load())
        return 2;
    std::shared_ptr<tavoro::MpvCore> core = tavoro::MpvCore::create();
    if (!core)
        return 3;
    core->shutdown();
    core.reset();
    // the end has run on its thread and queued its report, which no loop delivers now
    tavoro::libmpv::finishLoading();
    return 0;
}
