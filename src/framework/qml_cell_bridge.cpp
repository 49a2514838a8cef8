/*
 * Logs a failed cell read, rethrowing the stored exception to reach its message when it derives
 * from std::exception.
 */
#include "qml_cell_bridge.h"

#include <QtGlobal>

namespace tavoro::fw {

void QmlCellBridge::logReadFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qWarning("[CELLS] a view model read failed: %s", e.what());
    } catch (...) {
        qWarning("[CELLS] a view model read failed");
    }
}

} // namespace tavoro::fw
