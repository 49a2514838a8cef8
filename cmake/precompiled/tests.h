// Test code also pulls the QML and network headers into most files.
#pragma once

#include "common.h"

#include <QtCore/QtCore>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
