import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// One row of a standings table: the place, the crest or badge, the name (and the opponent of a
// fight), the star of a followed row, then one cell per shown column; the last one ends flush.
Item {
    id: line
    // SportsHubSpecs.table(scale) or the page's fitted spec
    property var spec: SportsHubSpecs.table(1)
    property var row: ({})
    property var columns: []
    property bool showPositions: false
    property bool showMarks: false

    readonly property real fontSize: spec.fontSize
    readonly property real markSize: spec.markSize
    readonly property real valuesWidth: {
        let w = 0
        for (let i = 0; i < columns.length; ++i)
            w += columns[i].visible ? columns[i].width : 0
        return w
    }

    implicitHeight: spec.rowHeight

    Rectangle {
        objectName: row.followed ? "sportsTableFollowed" : ""
        anchors.fill: parent
        anchors.leftMargin: line.spec.rowMargin
        anchors.rightMargin: line.spec.rowMargin
        radius: Theme.borderRadiusThumb
        color: line.row.followed ? Theme.monoOverlay(0.12) : "transparent"

        Row {
            id: cells
            anchors.fill: parent
            anchors.leftMargin: 0.7 * line.fontSize
            anchors.rightMargin: 0.7 * line.fontSize
            Text {
                visible: line.showPositions
                width: line.spec.positionWidth
                anchors.verticalCenter: parent.verticalCenter
                text: line.row.position || ""
                color: Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: line.fontSize
                horizontalAlignment: Text.AlignLeft
            }
            Item {
                visible: line.showMarks
                width: visible ? line.markSize * 1.42 : 0
                height: parent.height
                Formula1TeamBadge {
                    visible: (line.row.mark || "").length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    size: line.markSize
                    team: line.row.mark || ""
                }
                SportsCrestImage {
                    visible: (line.row.mark || "").length === 0
                    anchors.verticalCenter: parent.verticalCenter
                    url: line.row.crest || ""
                    size: line.markSize
                    shielded: false
                }
            }
            // the name, the opponent of a fight, the star of a followed row
            Row {
                id: names
                width: cells.width - (line.showPositions ? line.spec.positionWidth : 0)
                       - (line.showMarks ? line.markSize * 1.42 : 0) - line.valuesWidth
                anchors.verticalCenter: parent.verticalCenter
                readonly property real star: line.row.followed ? 1.4 * line.fontSize : 0
                readonly property real sideMark: line.row.sided && line.showMarks && (line.row.sideCrest || "").length > 0 ? line.markSize * 1.42 : 0
                readonly property real labels: width - star - (line.row.sided ? dash.implicitWidth + sideMark : 0)
                Text {
                    width: Math.min(implicitWidth, line.row.sided ? names.labels / 2 : names.labels)
                    anchors.verticalCenter: parent.verticalCenter
                    text: line.row.label || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: line.fontSize
                    font.weight: line.row.followed ? Font.Bold : Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    id: dash
                    visible: !!line.row.sided
                    anchors.verticalCenter: parent.verticalCenter
                    text: " – "
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: line.fontSize
                    font.weight: line.row.followed ? Font.Bold : Font.DemiBold
                }
                SportsCrestImage {
                    visible: names.sideMark > 0
                    anchors.verticalCenter: parent.verticalCenter
                    url: line.row.sideCrest || ""
                    size: line.markSize
                    shielded: false
                }
                Item { visible: names.sideMark > 0; width: line.markSize * 0.42; height: 1 }
                Text {
                    visible: !!line.row.sided
                    width: Math.min(implicitWidth, names.labels / 2)
                    anchors.verticalCenter: parent.verticalCenter
                    text: line.row.side || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: line.fontSize
                    font.weight: line.row.followed ? Font.Bold : Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                }
                Item { visible: !!line.row.followed; width: 0.4 * line.fontSize; height: 1 }
                MaterialIcon {
                    visible: !!line.row.followed
                    anchors.verticalCenter: parent.verticalCenter
                    name: "star"
                    size: line.fontSize
                    color: Theme.text
                }
            }
            Repeater {
                model: line.columns
                delegate: Text {
                    required property var modelData
                    required property int index
                    visible: modelData.visible
                    width: modelData.width
                    anchors.verticalCenter: parent.verticalCenter
                    text: (line.row.values || [])[index] || ""
                    horizontalAlignment: modelData.last ? Text.AlignRight : Text.AlignHCenter
                    color: modelData.emphasis ? Theme.text : Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: line.fontSize
                    font.weight: modelData.emphasis ? Font.Bold : Font.Normal
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
