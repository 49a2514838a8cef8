// Subtitle lines drawn over the picture: white on a translucent black box, centred at the bottom,
// scaled down with the view below 1920 x 1080.
#pragma once

#include <QQuickPaintedItem>
#include <QString>

namespace tavoro {

class SubtitleOverlay : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit SubtitleOverlay(QQuickItem *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setFontSize(double size);
    double fontSize() const { return m_fontSize; }
    // The pixel size the text is drawn at in the current view.
    double effectiveFontSize() const;

    void paint(QPainter *painter) override;

private:
    QString m_text;
    double m_fontSize{32};
};

} // namespace tavoro
