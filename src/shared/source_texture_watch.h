// The texture provider of an item's source (a ShaderEffectSource, a layer), followed from the
// item's paint node update: the item redraws when the provider's texture changes, and a source
// that changes its provider is followed to the new one.
#pragma once

#include <QMetaObject>
#include <QPointer>

class QQuickItem;
class QSGTextureProvider;

namespace tavoro {

class SourceTextureWatch {
public:
    // The source's provider, none when it is no texture provider.
    QSGTextureProvider *follow(QQuickItem *item, QQuickItem *source);

private:
    QMetaObject::Connection m_connection;
    QPointer<QSGTextureProvider> m_provider;
};

} // namespace tavoro
