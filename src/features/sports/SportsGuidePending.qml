import QtQuick
import TavoroTV.Shared

// Stands where a match's channel will be while the sports guide is still being read: a thin
// spinning ring of the given size, dim unless told otherwise. Nothing for a screen reader.
SpinnerArc {
    property real size: 12

    width: size
    height: size
    strokeWidth: 1.6
    color: Theme.textDim
    Accessible.ignored: true
}
