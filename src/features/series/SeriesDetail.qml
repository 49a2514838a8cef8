pragma Singleton
import QtQuick
import TavoroTV.Detail

// The one way into a show's detail (see DetailOpener: the bottom sheet in a small window, the
// television-style dialog otherwise).
QtObject {
    // request: a show's detail request, as a tile model's detailOf(row).request gives it;
    // context: an item of the calling screen
    function show(router, request, context) { DetailOpener.showSeries(router, request, context) }
}
