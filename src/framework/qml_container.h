// Hands the objects a QML engine makes their cell container: whoever makes the engine (the app's
// entry, a test) provides it, and a view model QML creates takes it before any binding reads it.
#pragma once

#include "cells.h"

#include <QQmlParserStatus>

class QObject;
class QQmlEngine;

namespace tavoro::fw {

// The engine's objects live on container from now on; the engine never outlives what it was given
// without noticing (a container that went reads as none).
void provideContainer(QQmlEngine &engine, ProviderContainer &container);
// The container of object's engine (or of the engine itself); null outside an engine given one.
ProviderContainer *containerOf(const QObject *object);
// As containerOf, for objects that cannot work without one.
ProviderContainer &requireContainerOf(const QObject *object);

// Base of a view model QML creates with no arguments: the engine's container comes in classBegin,
// before any property is set or read. C++ owners and tests give it through the constructor.
class HandedContainer : public QQmlParserStatus {
public:
    void classBegin() override;
    void componentComplete() override {}

protected:
    // Called once: from the constructor that is given the container, or from classBegin.
    virtual void takeContainer(ProviderContainer &container) = 0;
};

} // namespace tavoro::fw
