/*
 * Packs textured, coloured vertices and gives the renderer the layout, shader and material to draw
 * them. Both set() overloads premultiply the colour, which the blending relies on. The material's
 * additive choice decides its type() and is handed on to the shader, which changes the blend state
 * by it.
 */
#include "tex_color_material.h"

#include <QColor>
#include <QSGMaterialShader>
#include <QSGTexture>

#include <cstring>

namespace tavoro {

// Adding 127 before the division rounds to the nearest value: red 201 at alpha 128 gives 101,
// where plain division would give 100.
void TexColorVertex::set(float px, float py, float tu, float tv, quint32 argb)
{
    x = px;
    y = py;
    u = tu;
    v = tv;
    const unsigned alpha8 = argb >> 24;
    auto premultiplied = [alpha8](unsigned c) { return static_cast<unsigned char>((c * alpha8 + 127) / 255); };
    r = premultiplied((argb >> 16) & 0xFF);
    g = premultiplied((argb >> 8) & 0xFF);
    b = premultiplied(argb & 0xFF);
    a = static_cast<unsigned char>(alpha8);
}

// The extra alpha scales the colour's own before premultiplying: opaque white at 0.5 stores 128 in
// all four bytes. The product must stay within 0 to 1, or the result does not fit a byte.
void TexColorVertex::set(float px, float py, float tu, float tv, const QColor &color, float alpha)
{
    x = px;
    y = py;
    u = tu;
    v = tv;
    const float a8 = float(color.alphaF()) * alpha;
    r = static_cast<unsigned char>(color.redF() * a8 * 255.f + 0.5f);
    g = static_cast<unsigned char>(color.greenF() * a8 * 255.f + 0.5f);
    b = static_cast<unsigned char>(color.blueF() * a8 * 255.f + 0.5f);
    a = static_cast<unsigned char>(a8 * 255.f + 0.5f);
}

bool updateMatrixAndOpacity(QSGMaterialShader::RenderState &state)
{
    QByteArray *buf = state.uniformData();
    bool changed = false;
    // The uniform data keeps its bytes between calls, so a part that is not dirty can be left as
    // it is.
    if (state.isMatrixDirty()) {
        const QMatrix4x4 m = state.combinedMatrix();
        // Sixteen floats in column order, as the shader's mat4 expects them; the opacity follows
        // directly at byte 64.
        std::memcpy(buf->data(), m.constData(), 64);
        changed = true;
    }
    if (state.isOpacityDirty()) {
        const float opacity = state.opacity();
        std::memcpy(buf->data() + 64, &opacity, 4);
        changed = true;
    }
    return changed;
}

const QSGGeometry::AttributeSet &texColorAttributes()
{
    // Static, because the set keeps only a pointer to this array. Offsets follow from the order:
    // position at 0, texture coordinates at 8, colour at 16, 20 bytes in all, so a change to
    // TexColorVertex must be matched here.
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::UnsignedByteType,
                                                        QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {3, sizeof(TexColorVertex), attributes};
    return set;
}

namespace {

class TexColorShader : public QSGMaterialShader {
public:
    explicit TexColorShader(bool additive) : m_additive(additive)
    {
        setShaderFileName(VertexStage, QStringLiteral(":/TavoroTV/Shared/shaders/texcolor.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/TavoroTV/Shared/shaders/texcolor.frag.qsb"));
        // Without this flag the renderer does not call updateGraphicsPipelineState().
        if (additive)
            setFlag(UpdatesGraphicsPipelineState);
    }

    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        return updateMatrixAndOpacity(state);
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *material,
                            QSGMaterial *) override
    {
        if (binding != 1)
            return;
        // Any pending upload has to be committed to this frame's batch before the texture is
        // sampled.
        QSGTexture *t = static_cast<TexColorMaterial *>(material)->texture();
        if (t)
            t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }

    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *, QSGMaterial *) override
    {
        if (!m_additive)
            return false;
        // Source and destination are summed in full: 100 over 50 gives 150. As colours are
        // premultiplied, a transparent vertex adds nothing.
        ps->blendEnable = true;
        ps->srcColor = GraphicsPipelineState::One;
        ps->dstColor = GraphicsPipelineState::One;
        return true;
    }

private:
    bool m_additive;
};

} // namespace

TexColorMaterial::TexColorMaterial(bool additive) : m_additive(additive)
{
    setFlag(Blending);
}

QSGMaterialType *TexColorMaterial::type() const
{
    // The renderer reuses a shader for materials of the same type, so the two blend modes need a
    // type each.
    static QSGMaterialType normal, added;
    return m_additive ? &added : &normal;
}

QSGMaterialShader *TexColorMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new TexColorShader(m_additive);
}

int TexColorMaterial::compare(const QSGMaterial *other) const
{
    // The renderer compares only materials of one type, which makes the cast valid. Zero lets it
    // merge their geometry into one batch, so different textures must not compare equal.
    const auto *o = static_cast<const TexColorMaterial *>(other);
    if (o->m_texture == m_texture)
        return 0;
    return m_texture < o->m_texture ? -1 : 1;
}

} // namespace tavoro
