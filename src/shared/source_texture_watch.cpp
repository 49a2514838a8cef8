/*
 * Keeps one connection from the current provider's textureChanged to the item's update(), and
 * moves it only when the provider differs from the last one followed.
 */
#include "source_texture_watch.h"

#include <QQuickItem>
#include <QSGTextureProvider>

namespace tavoro {

QSGTextureProvider *SourceTextureWatch::follow(QQuickItem *item, QQuickItem *source)
{
    QSGTextureProvider *provider = source && source->isTextureProvider() ? source->textureProvider() : nullptr;
    if (provider != m_provider) {
        QObject::disconnect(m_connection);
        m_provider = provider;
        // Queued, because update() must run on the item's thread while the provider belongs to the
        // rendering one.
        if (provider)
            m_connection = QObject::connect(provider, &QSGTextureProvider::textureChanged, item, &QQuickItem::update,
                                            Qt::QueuedConnection);
    }
    return provider;
}

} // namespace tavoro
