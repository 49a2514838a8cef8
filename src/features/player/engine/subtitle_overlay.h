// Subtitle lines drawn over the picture: white on a translucent black box, centred at the bottom,
// scaled down with the view below 1920 x 1080.
#pragma once

#include <QFont>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QVector>

namespace tavoro {

class SubtitleLines;

class SubtitleOverlay : public QQuickItem {
    Q_OBJECT
public:
    explicit SubtitleOverlay(QQuickItem *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setFontSize(double size);
    double fontSize() const { return m_fontSize; }
    // The pixel size the text is drawn at in the current view.
    double effectiveFontSize() const;
    // Where the lines are drawn, in the overlay; empty with nothing to show.
    QRectF linesArea() const;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void layoutLines();

    QString m_text;
    double m_fontSize{32};
    SubtitleLines *m_lines{nullptr};
};

} // namespace tavoro
