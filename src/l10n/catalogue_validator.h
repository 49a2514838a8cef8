// Checks the message data files: every key present, the same placeholders as English, an
// "other" form in every plural, fixed rows as given; reports which keys fall back to English.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavoro {

struct CatalogueData {
    QJsonObject schema;                 // key -> {params, count, pluralSlot, ...}
    QMap<QString, QJsonObject> messages; // language -> key -> value
};

struct CatalogueIssue {
    enum class Kind {
        MissingKey,          // absent in English, or in a language when fallbacks are not allowed
        UnknownKey,          // a language has a key the schema does not know
        PlaceholderMismatch, // placeholders differ from English
        PluralWithoutOther,
        BrokenAlias,         // "sameAs" to an unknown key or in a loop
        ZeroFormMissing,     // fr/pt: a one form written for exactly one serves 0 too
        FixedRowDiffers,
        MalformedText,       // a lone brace or a value of the wrong shape
    };
    Kind kind;
    QString language;
    QString key;
    QString detail;
};

struct FixedRow {
    QString language;
    QString key;
    QJsonValue value; // a pattern text or an object of plural forms
};

class CatalogueValidator {
public:
    // Reads schema.json and the nine language files from a folder.
    static CatalogueData load(const QString &dataDir, QString *error = nullptr);

    explicit CatalogueValidator(CatalogueData data) : m_data(std::move(data)) {}

    std::vector<CatalogueIssue> validate(bool allowFallback) const;
    std::vector<CatalogueIssue> checkFixedRows(const std::vector<FixedRow> &rows) const;
    // Keys a language shows in English for want of its own text.
    QStringList fallbackKeys(const QString &language) const;

    // The value of a key in a language with aliases followed; null when it has none.
    QJsonValue resolved(const QString &language, const QString &key) const;

private:
    QJsonValue resolve(const QString &language, const QString &key, int depth) const;

    CatalogueData m_data;
};

QString toString(CatalogueIssue::Kind kind);

} // namespace tavoro
