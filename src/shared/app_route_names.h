// The app's locations for QML: the same constants and builders the C++ side uses, so no page
// spells a path of its own.
#pragma once

#include "shared/router/app_routes.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class AppRouteNames : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Routes)
    QML_SINGLETON
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString settings READ settings CONSTANT)
    Q_PROPERTY(QString hiddenCategories READ hiddenCategories CONSTANT)
    Q_PROPERTY(QString hiddenLiveChannels READ hiddenLiveChannels CONSTANT)
    Q_PROPERTY(QString pageSections READ pageSections CONSTANT)
    Q_PROPERTY(QString profilesSettings READ profilesSettings CONSTANT)
    Q_PROPERTY(QString offlineLibrary READ offlineLibrary CONSTANT)

public:
    using QObject::QObject;

    static QString home() { return approutes::home; }
    static QString settings() { return approutes::settings; }
    static QString hiddenCategories() { return approutes::hiddenCategories; }
    static QString hiddenLiveChannels() { return approutes::hiddenLiveChannels; }
    static QString pageSections() { return approutes::pageSections; }
    static QString profilesSettings() { return approutes::profilesSettings; }
    static QString offlineLibrary() { return approutes::offlineLibrary; }

    // The settings page opened on a category ("subscription", "storage"...).
    Q_INVOKABLE static QString settingsCategory(const QString &category) { return settingsLocation(category); }
};

} // namespace tavoro
