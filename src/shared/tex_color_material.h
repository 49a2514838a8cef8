// A scene-graph material that draws a texture multiplied by per-vertex colours, blended
// normally or added onto what is beneath. Clipped images and batched sprites use it.
#pragma once

#include <QSGGeometry>
#include <QSGMaterial>
#include <QSGMaterialShader>

class QSGTexture;

namespace tavoro {

struct TexColorVertex {
    float x, y;
    float u, v;
    unsigned char r, g, b, a; // premultiplied
    void set(float px, float py, float tu, float tv, const QColor &color, float alpha = 1.f);
    // the colour as 0xAARRGGBB, not premultiplied
    void set(float px, float py, float tu, float tv, quint32 argb);
};

const QSGGeometry::AttributeSet &texColorAttributes();

// Writes the scene's matrix and opacity, where they changed, into a uniform block that starts
// { mat4 qt_Matrix; float qt_Opacity; }; true if it wrote anything.
bool updateMatrixAndOpacity(QSGMaterialShader::RenderState &state);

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
