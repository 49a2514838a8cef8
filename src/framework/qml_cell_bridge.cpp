#include "qml_cell_bridge.h"

namespace tavoro::fw {

QmlCellBridge::QmlCellBridge()
    : m_container(&appContainer())
{
}

} // namespace tavoro::fw
