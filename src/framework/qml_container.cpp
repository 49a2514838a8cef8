/*
 * Ties a cell container to a QML engine through a named child object of the engine, which lookups
 * from the engine's objects find again. The child holds a weak life token beside the raw pointer,
 * so it can tell when the container is gone.
 */
#include "qml_container.h"

#include <QQmlEngine>

namespace tavoro::fw {

namespace {

// A child of the engine, so it goes with it.
class ProvidedContainer : public QObject {
public:
    ProvidedContainer(ProviderContainer &container, QObject *engine)
        : QObject(engine), m_container(&container), m_life(container.lifeToken())
    {
        setObjectName(QString::fromLatin1(kName));
    }
    ProviderContainer *container() const { return m_life.expired() ? nullptr : m_container; }

    static constexpr const char *kName = "tavoro-provided-container";

private:
    ProviderContainer *m_container;
    std::weak_ptr<const void> m_life;
};

ProvidedContainer *providedBy(const QQmlEngine *engine)
{
    // The class declares no Q_OBJECT, so its type alone would match any direct child; the name
    // picks it out.
    return engine ? engine->findChild<ProvidedContainer *>(QString::fromLatin1(ProvidedContainer::kName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

void provideContainer(QQmlEngine &engine, ProviderContainer &container)
{
    // Removed first, so that lookups cannot find the earlier container.
    delete providedBy(&engine);
    new ProvidedContainer(container, &engine);
}

ProviderContainer *containerOf(const QObject *object)
{
    if (!object)
        return nullptr;
    const auto *engine = qobject_cast<const QQmlEngine *>(object);
    if (!engine)
        engine = qmlEngine(object);
    const ProvidedContainer *provided = providedBy(engine);
    return provided ? provided->container() : nullptr;
}

ProviderContainer &requireContainerOf(const QObject *object)
{
    if (ProviderContainer *container = containerOf(object))
        return *container;
    throw CellError("no cell container was provided to this object's engine");
}

void HandedContainer::classBegin()
{
    // The parser interface is no QObject, so this casts across to the derived object's QObject
    // side; a class without one ends in the CellError.
    takeContainer(requireContainerOf(dynamic_cast<const QObject *>(this)));
}

} // namespace tavoro::fw
