#pragma once

// The 36 catalogue language tags (also the metadata language choices) and their
// normalisation from whatever a user, a store or a peer wrote.

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavoro {

struct CatalogLanguage {
    QString tag;
    QString displayName;
};

const QList<CatalogLanguage> &supportedCatalogLanguages();

// A supported tag for the text: exact tags as they are, otherwise by base language code.
std::optional<QString> normalizeCatalogLanguageTag(QStringView text);
// A non-empty list of distinct supported tags from a list, a JSON or comma text, or anything.
QStringList normalizeCatalogPreferredLanguages(const QJsonValue &value);
QStringList normalizeCatalogPreferredLanguages(const QStringList &values);
// Lower-case base code (pt-BR gives pt; unsupported zz_ZZ gives zz).
QString catalogLanguageBaseCode(QStringView text);

}  // namespace tavoro
