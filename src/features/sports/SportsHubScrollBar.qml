import QtQuick
import QtQuick.Controls as C

// The hub's scroll bar: a file of its own, so the style's scroll bar is read in a turn after the
// hub's first frame (the hub may be the first page to show one).
C.ScrollBar {}
