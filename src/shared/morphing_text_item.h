// Draws a title change as planned by MorphPlan over 650 ms; before and after the change the
// QML around it shows a plain marquee. Text pictures are made per (text, opacity level) and
// reused for the whole change, never per frame.
#pragma once

#include "morph_plan.h"

#include <QElapsedTimer>
#include <QHash>
#include <QQuickPaintedItem>
#include <QStaticText>

namespace tavoro {

class MorphingTextItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fontChanged)
    Q_PROPERTY(bool enabledMorph READ enabledMorph WRITE setEnabledMorph NOTIFY fontChanged)
    Q_PROPERTY(bool tvLayout READ tvLayout WRITE setTvLayout NOTIFY fontChanged)
    // a mirrored label keeps its line to the right edge, as the marquee around it does
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY fontChanged)
    Q_PROPERTY(bool morphing READ morphing NOTIFY morphingChanged)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    static constexpr int kDurationMs = 650;

    explicit MorphingTextItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool enabledMorph() const { return m_enabled; }
    void setEnabledMorph(bool on);
    bool tvLayout() const { return m_tv; }
    void setTvLayout(bool on);
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool on);
    bool morphing() const { return m_plan.has_value(); }
    qreal progress() const { return m_progress; }
    // driven by the QML animation from 0 to 1; 1 ends the change
    void setProgress(qreal t);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void morphingChanged();
    void progressChanged();
    // a change started: the QML runs its 650 ms animation
    void morphStarted();

private:
    const QStaticText *glyph(const QString &text, qreal opacity);
    void stop();

    QString m_text;
    QFont m_font;
    QColor m_color{Qt::white};
    bool m_enabled{true};
    bool m_tv{false};
    bool m_mirrored{false};
    qreal m_progress{0};
    std::optional<MorphPlan> m_plan;
    QHash<QPair<QString, int>, QStaticText> m_glyphs;
};

} // namespace tavoro
