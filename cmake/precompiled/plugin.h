// The QML modules' generated plugin classes: a few lines each under QtQml's plugin headers.
// Built as static plugins (QT_STATICPLUGIN), which changes what qplugin.h declares, so they
// cannot share the other two headers.
#pragma once

#include <QtCore/QtPlugin>
#include <QtCore/qmetatype.h>
#include <QtQml/qqmlextensionplugin.h>
