import QtQuick
import TavoroTV.Shared

// A tile body with the channel's favourite heart in its top corner (not on the TV layout).
Item {
    id: root

    property int streamId: 0
    property string channelName
    property bool tvLayout: false
    default property alias body: holder.data
    readonly property bool isFavorite: favourite.isFavorite
    readonly property Item actionTarget: heart

    LiveFavoriteState {
        id: favourite
        streamId: root.streamId
        name: root.channelName
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    GlassIconButton {
        id: heart
        objectName: "favoriteHeart"
        visible: !root.tvLayout
        anchors { top: parent.top; right: parent.right; topMargin: 2; rightMargin: 2 }
        diameter: 30
        iconSize: 16
        blur: false
        icon: favourite.isFavorite ? "favorite" : "favorite_border"
        onTapped: favourite.toggle()
    }
}
