// A scene-graph material that draws a texture multiplied by per-vertex colours, blended
// normally or added onto what is beneath. Clipped images and batched sprites use it.
#pragma once

#include <QSGGeometry>
#include <QSGMaterial>

class QSGTexture;

namespace tavoro {

struct TexColorVertex {
    float x, y;
    float u, v;
    unsigned char r, g, b, a; // premultiplied
    void set(float px, float py, float tu, float tv, const QColor &color, float alpha = 1.f);
};

const QSGGeometry::AttributeSet &texColorAttributes();

class TexColorMaterial : public QSGMaterial {
public:
    explicit TexColorMaterial(bool additive = false);

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override;

    QSGTexture *texture() const { return m_texture; }
    void setTexture(QSGTexture *texture) { m_texture = texture; }
    bool additive() const { return m_additive; }

private:
    QSGTexture *m_texture{nullptr}; // not owned
    bool m_additive;
};

} // namespace tavoro
