import QtQuick
import TavoroTV.Shared

// The outline icon of a settings category, stroked on a 24 × 24 grid at 1.65 with round ends.
Canvas {
    id: icon

    property string name
    property color color: Theme.text
    property real size: 19

    width: size
    height: size
    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onSizeChanged: requestPaint()

    // circle: [cx, cy, r]; ellipse: [cx, cy, rx, ry]; rect: [x, y, w, h, r]
    readonly property var shapes: ({
        sliders: [["p", "M4 7h8"], ["p", "M16 7h4"], ["c", 14, 7, 2], ["p", "M4 17h4"], ["p", "M12 17h8"], ["c", 10, 17, 2]],
        monitorPlay: [["r", 3, 4, 18, 13, 2], ["p", "M10 8.5v4l4-2-4-2z"], ["p", "M8 21h8"], ["p", "M12 17v4"]],
        sparkleInfo: [["p", "M6.5 3.5 7.8 7l3.4 1.2-3.4 1.3-1.3 3.4-1.2-3.4L2 8.2 5.3 7l1.2-3.5z"], ["c", 16, 14, 5], ["p", "M16 12.2v4"], ["p", "M16 10.2h.01"]],
        users: [["c", 9, 8, 3], ["p", "M3.5 19c.8-3.1 2.7-4.6 5.5-4.6s4.7 1.5 5.5 4.6"], ["p", "M15.5 6.2a2.6 2.6 0 0 1 0 4.9"], ["p", "M17 14.2c1.9.7 3.1 2.2 3.5 4.8"]],
        serverStack: [["r", 3, 4, 18, 5.5, 1.5], ["r", 3, 14.5, 18, 5.5, 1.5], ["p", "M7 6.8h.01"], ["p", "M7 17.2h.01"], ["p", "M11 7h7"], ["p", "M11 17h7"]],
        infoCircle: [["c", 12, 12, 9], ["p", "M12 11v5.5"], ["p", "M12 7.6h.01"]],
        databaseClock: [["e", 10, 5, 6, 2.5], ["p", "M4 5v6c0 1.4 2.7 2.5 6 2.5h1"], ["p", "M4 11v4c0 1.2 2 2.2 4.8 2.5"], ["c", 16.5, 16.5, 4.5], ["p", "M16.5 14v2.7l2 1.2"]]
    })

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const parts = shapes[name]
        if (!parts)
            return
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = icon.color
        ctx.lineWidth = 1.65
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        for (const part of parts) {
            ctx.beginPath()
            if (part[0] === "p") {
                ctx.path = part[1]
            } else if (part[0] === "c") {
                ctx.arc(part[1], part[2], part[3], 0, Math.PI * 2)
            } else if (part[0] === "e") {
                ctx.ellipse(part[1] - part[3], part[2] - part[4], part[3] * 2, part[4] * 2)
            } else if (part[0] === "r") {
                ctx.roundedRect(part[1], part[2], part[3], part[4], part[5], part[5])
            }
            ctx.stroke()
        }
    }
}
