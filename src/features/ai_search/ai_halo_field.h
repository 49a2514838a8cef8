// The drawing of the AI search's two looping effects, from phases that the views animate: the
// thinking halo (a coloured wash mesh and up to 9,000 halftone dots along the window's rounded
// edge) and the particle field (up to 640 motes, each a dot over a glow). Both draw their dots
// through the shared halftone batch and draw nothing while they are absent.
#pragma once

#include "ai_halo_geometry.h"

#include <QQuickItem>

namespace tavoro {

class HalftoneDots;

class AiHaloField : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // the 40 s loop's phase, 0 … 1
    Q_PROPERTY(double motion READ motion WRITE setMotion NOTIFY changed)
    // the presence controller's value, 0 … 1, and whether it runs in reverse
    Q_PROPERTY(double presence READ presence WRITE setPresence NOTIFY changed)
    Q_PROPERTY(bool leaving READ leaving WRITE setLeaving NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(int dotCount READ dotCount NOTIFY drawn)

public:
    explicit AiHaloField(QQuickItem *parent = nullptr);

    double motion() const { return m_motion; }
    void setMotion(double v);
    double presence() const { return m_presence; }
    void setPresence(double v);
    bool leaving() const { return m_leaving; }
    void setLeaving(bool v);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double v);
    int dotCount() const;

Q_SIGNALS:
    void changed();
    void drawn();

protected:
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &next, const QRectF &previous) override;

private:
    void redraw();

    double m_motion{0};
    double m_presence{0};
    bool m_leaving{false};
    double m_cornerRadius{16};
    HalftoneDots *m_dots{nullptr};
    std::vector<AiHaloDotRow> m_rows;
    QSizeF m_rowsFor;
    std::vector<AiWashVertex> m_wash;
    std::vector<float> m_transforms;
    std::vector<float> m_rects;
    std::vector<quint32> m_colors;
    bool m_washShown{false};
};

class AiMoteField : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // the 60 s drift loop's phase, the gather and presence controllers' values, all 0 … 1
    Q_PROPERTY(double drift READ drift WRITE setDrift NOTIFY changed)
    Q_PROPERTY(double gather READ gather WRITE setGather NOTIFY changed)
    Q_PROPERTY(double presence READ presence WRITE setPresence NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(int dotCount READ dotCount NOTIFY drawn)

public:
    explicit AiMoteField(QQuickItem *parent = nullptr);

    double drift() const { return m_drift; }
    void setDrift(double v);
    double gather() const { return m_gather; }
    void setGather(double v);
    double presence() const { return m_presence; }
    void setPresence(double v);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double v);
    int dotCount() const { return m_buffers.count; }

Q_SIGNALS:
    void changed();
    void drawn();

protected:
    void updatePolish() override;
    void geometryChange(const QRectF &next, const QRectF &previous) override;

private:
    void redraw();

    double m_drift{0};
    double m_gather{0};
    double m_presence{0};
    double m_cornerRadius{16};
    HalftoneDots *m_glows{nullptr};
    HalftoneDots *m_dots{nullptr};
    AiMoteBuffers m_buffers;
    std::vector<float> m_rects;
};

} // namespace tavoro
