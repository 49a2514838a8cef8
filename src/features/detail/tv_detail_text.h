// The texts of the TV detail page's hero and credits: the leading cast, the metadata items with
// the genres, and the metadata line.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariant>

namespace tavoro {

// The first three non-blank trimmed "name" values of a list of cast records; none: empty.
QStringList tvDetailLeadingCast(const QVariant &cast);
// metadata, then the genres limited to three and split at ", ".
QStringList tvDetailMetadataItems(const QStringList &metadata, const QString &genres);
// The items joined with " · ".
QString tvDetailMetadataText(const QStringList &items);

class TvDetailText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TvDetailText(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QStringList leadingCast(const QVariant &cast) { return tvDetailLeadingCast(cast); }
    Q_INVOKABLE static QStringList metadataItems(const QStringList &metadata, const QString &genres)
    {
        return tvDetailMetadataItems(metadata, genres);
    }
    Q_INVOKABLE static QString metadataText(const QStringList &items) { return tvDetailMetadataText(items); }
};

} // namespace tavoro
