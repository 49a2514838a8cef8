// Room for the script engine's strings between collections. The engine collects all of its
// garbage whenever the text of the strings made since the last collection outgrows a limit,
// which it sets at twice what it finds alive when that is near the limit, and at 128 KB at
// least. A grid bound to other rows a screen at a time makes tens of kilobytes of strings, so it
// paid a whole collection (3-6 ms) every page or two. A megabyte kept alive from the start holds
// the limit at two megabytes and up: a collection every few dozen pages.
#pragma once

class QQmlEngine;

namespace tavoro {

void keepScriptStringRoom(QQmlEngine &engine);

} // namespace tavoro
