// The film and show pages DetailOpener hosts, as the families serving them gave them at start
// (empty when none does).
#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class DetailPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl moviePage READ moviePage CONSTANT)
    Q_PROPERTY(QUrl movieSheetPage READ movieSheetPage CONSTANT)
    Q_PROPERTY(QUrl seriesPage READ seriesPage CONSTANT)
    Q_PROPERTY(QUrl seriesSheetPage READ seriesSheetPage CONSTANT)

public:
    explicit DetailPages(QObject *parent = nullptr) : QObject(parent) {}

    QUrl moviePage() const;
    QUrl movieSheetPage() const;
    QUrl seriesPage() const;
    QUrl seriesSheetPage() const;
};

} // namespace tavoro
