#include "script_string_room.h"

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>

namespace tavoro {

namespace {
// the engine's own string: a value held from C++ keeps it alive, and the engine counts its text
class StringRoom : public QObject {
public:
    explicit StringRoom(QQmlEngine &engine)
        : QObject(&engine), room(engine.evaluate(QStringLiteral("'\\u00a0'.repeat(524288)")))
    {
        setObjectName(QStringLiteral("scriptStringRoom"));
    }
    QJSValue room;
};
} // namespace

void keepScriptStringRoom(QQmlEngine &engine)
{
    if (!engine.findChild<QObject *>(QStringLiteral("scriptStringRoom"), Qt::FindDirectChildrenOnly))
        new StringRoom(engine);
}

} // namespace tavoro
