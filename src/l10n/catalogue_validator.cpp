/*
 * Loads the catalogue's JSON sources and reports where a language departs from the schema or from
 * English. Loading reads the schema first, because it names the languages whose files are read
 * next. The checks then work on that data and look texts up through one resolver, which follows
 * "sameAs" links within a language and tells a missing text from a link chain that runs too deep.
 * Findings are collected as a list of issues, so one bad key does not stop the run.
 */
#include "catalogue_validator.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace tavoro {
namespace {

constexpr const char *validatorForms[] = {"zero", "one", "two", "few", "many", "other"};
// Also ends cycles: with a pointing to b and b to a, the ninth link met gives up. A chain of eight
// links to a text still resolves.
constexpr int validatorMaxAliasDepth = 8;

// A failure to open gives an empty object and load() goes on; a later failure overwrites the
// earlier text in error, and success leaves it untouched.
QJsonObject validatorReadObject(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read ") + path;
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject() && error)
        *error = path + QStringLiteral(": ") + parseError.errorString();
    return doc.object();
}

// Placeholder names of one pattern; false on a lone brace.
bool validatorPlaceholders(const QString &pattern, QSet<QString> &names)
{
    // Doubled braces come first in the pattern, so they are taken as escapes before a single brace
    // can match. "{count} of {{x}}" yields only count. Names are ASCII letters only, so the brace
    // of "{name1}" counts as a lone one.
    static const QRegularExpression token(QStringLiteral(R"(\{\{|\}\}|\{([A-Za-z]+)\}|[{}])"));
    for (auto it = token.globalMatch(pattern); it.hasNext();) {
        const auto m = it.next();
        const QString tok = m.captured(0);
        if (tok == u"{{" || tok == u"}}")
            continue;
        if (m.captured(1).isEmpty())
            return false;
        names.insert(m.captured(1));
    }
    return true;
}

bool validatorIsPlural(const QJsonValue &v)
{
    return v.isObject() && !v.toObject().contains(QStringLiteral("sameAs"));
}

} // namespace

QString toString(CatalogueIssue::Kind kind)
{
    switch (kind) {
    case CatalogueIssue::Kind::MissingKey: return QStringLiteral("missing key");
    case CatalogueIssue::Kind::UnknownKey: return QStringLiteral("unknown key");
    case CatalogueIssue::Kind::PlaceholderMismatch: return QStringLiteral("placeholders differ from English");
    case CatalogueIssue::Kind::PluralWithoutOther: return QStringLiteral("plural without other");
    case CatalogueIssue::Kind::BrokenAlias: return QStringLiteral("broken alias");
    case CatalogueIssue::Kind::ZeroFormMissing: return QStringLiteral("zero form missing");
    case CatalogueIssue::Kind::FixedRowDiffers: return QStringLiteral("fixed row differs");
    case CatalogueIssue::Kind::MalformedText: return QStringLiteral("malformed text");
    }
    return {};
}

CatalogueData CatalogueValidator::load(const QString &dataDir, QString *error)
{
    CatalogueData data;
    const QDir dir(dataDir);
    const QJsonObject schema = validatorReadObject(dir.filePath(QStringLiteral("schema.json")), error);
    data.schema = schema.value(QStringLiteral("messages")).toObject();
    for (const QJsonValue &lang : schema.value(QStringLiteral("languages")).toArray()) {
        const QString code = lang.toString();
        // An unreadable language file is still entered, with no messages, so validate() sees the
        // language and can report its keys as missing.
        data.messages.insert(code, validatorReadObject(dir.filePath(code + QStringLiteral(".json")), error)
                                       .value(QStringLiteral("messages"))
                                       .toObject());
    }
    return data;
}

QJsonValue CatalogueValidator::resolved(const QString &language, const QString &key) const
{
    return resolve(language, key, 0);
}

// Null means the language has no text for the key, Undefined that the links went too deep;
// validate() treats the two differently. Links are followed inside the same language, with no step
// to English.
QJsonValue CatalogueValidator::resolve(const QString &language, const QString &key, int depth) const
{
    const QJsonObject messages = m_data.messages.value(language);
    if (!messages.contains(key))
        return QJsonValue(QJsonValue::Null);
    const QJsonValue value = messages.value(key);
    if (value.isObject() && value.toObject().contains(QStringLiteral("sameAs"))) {
        if (depth >= validatorMaxAliasDepth)
            return QJsonValue(QJsonValue::Undefined);
        return resolve(language, value.toObject().value(QStringLiteral("sameAs")).toString(), depth + 1);
    }
    return value;
}

std::vector<CatalogueIssue> CatalogueValidator::validate(bool allowFallback) const
{
    using Kind = CatalogueIssue::Kind;
    std::vector<CatalogueIssue> issues;
    const QJsonObject english = m_data.messages.value(QStringLiteral("en"));

    // placeholders a value shows, the English frame standing in where a language has none
    auto placeholdersOf = [&](const QString &lang, const QString &key, const QJsonValue &value,
                              QSet<QString> &names) {
        if (value.isString())
            return validatorPlaceholders(value.toString(), names);
        const QJsonObject forms = value.toObject();
        bool ok = true;
        // The scan stands left of && so that it runs for each form even after one has failed;
        // otherwise names could be incomplete and a false mismatch would follow.
        for (const char *form : validatorForms)
            if (forms.contains(QLatin1String(form)))
                ok = validatorPlaceholders(forms.value(QLatin1String(form)).toString(), names) && ok;
        QJsonValue frame = forms.value(QStringLiteral("frame"));
        if (frame.isUndefined() && lang != u"en")
            frame = resolve(QStringLiteral("en"), key, 0).toObject().value(QStringLiteral("frame"));
        if (frame.isString())
            ok = validatorPlaceholders(frame.toString(), names) && ok;
        return ok;
    };

    // Done separately because the walk below follows the schema and would not meet a key that is
    // absent from it.
    for (auto lang = m_data.messages.cbegin(); lang != m_data.messages.cend(); ++lang) {
        for (auto it = lang->begin(); it != lang->end(); ++it)
            if (!m_data.schema.contains(it.key()))
                issues.push_back({Kind::UnknownKey, lang.key(), it.key(), {}});
    }

    for (auto entry = m_data.schema.begin(); entry != m_data.schema.end(); ++entry) {
        const QString &key = entry.key();
        const QJsonObject meta = entry.value().toObject();
        const QString count = meta.value(QStringLiteral("count")).toString();
        const QJsonValue englishValue = resolve(QStringLiteral("en"), key, 0);
        QSet<QString> englishNames;
        // Without an English entry there is nothing to compare with, so the other languages are
        // not checked for this key. allowFallback does not excuse this case.
        if (!english.contains(key)) {
            issues.push_back({Kind::MissingKey, QStringLiteral("en"), key, {}});
            continue;
        }
        // The result can be ignored: English is among the languages walked below, where a lone
        // brace is reported.
        placeholdersOf(QStringLiteral("en"), key, englishValue, englishNames);

        for (auto lang = m_data.messages.cbegin(); lang != m_data.messages.cend(); ++lang) {
            const QString &code = lang.key();
            if (!lang->contains(key)) {
                if (!allowFallback)
                    issues.push_back({Kind::MissingKey, code, key, QStringLiteral("shows English")});
                continue;
            }
            // raw shows whether the entry is a link, value is the text at the end of it; the
            // checks after the link block apply to that text.
            const QJsonValue raw = lang->value(key);
            const QJsonValue value = resolve(code, key, 0);
            if (raw.isObject() && raw.toObject().contains(QStringLiteral("sameAs"))) {
                const QString target = raw.toObject().value(QStringLiteral("sameAs")).toString();
                if (!m_data.schema.contains(target) || value.isUndefined()) {
                    issues.push_back({Kind::BrokenAlias, code, key, target});
                    continue;
                }
                if (value.isNull()) // the target has no text here yet: both fall back together
                    continue;
            }
            if (!value.isString() && !validatorIsPlural(value)) {
                issues.push_back({Kind::MalformedText, code, key, QStringLiteral("neither text nor forms")});
                continue;
            }
            QSet<QString> names;
            if (!placeholdersOf(code, key, value, names))
                issues.push_back({Kind::MalformedText, code, key, QStringLiteral("lone brace")});
            // names gathers the placeholders of the forms and the frame together, so "1 file"
            // beside "{count} files" still matches an English {count}. Order and repetition do not
            // matter.
            if (names != englishNames) {
                // A set has no fixed order; sorting keeps the report the same from run to run.
                QStringList got = names.values(), want = englishNames.values();
                got.sort();
                want.sort();
                issues.push_back({Kind::PlaceholderMismatch, code, key,
                                  got.join(u',') + QStringLiteral(" vs ") + want.join(u',')});
            }
            if (!validatorIsPlural(value))
                continue;
            const QJsonObject forms = value.toObject();
            if (!forms.contains(QStringLiteral("other")))
                issues.push_back({Kind::PluralWithoutOther, code, key, {}});
            // fr and pt put 0 in "one": a one form that says "1" must not be shown for 0
            if ((code == u"fr" || code == u"pt") && forms.contains(QStringLiteral("one")) && !count.isEmpty()) {
                const QString one = forms.value(QStringLiteral("one")).toString();
                const bool showsCount = one.contains(u'{' + count + u'}');
                // With the count named n, one "1 fichier" and other "{n} fichiers", a 0 would show
                // as "1 fichier", so zero must repeat other. With one "{n} fichier" no zero form
                // is needed. An absent zero is undefined and differs from any text.
                const QJsonValue zero = forms.value(QStringLiteral("zero"));
                if (!showsCount && zero != forms.value(QStringLiteral("other")))
                    issues.push_back({Kind::ZeroFormMissing, code, key, {}});
            }
        }
    }
    return issues;
}

std::vector<CatalogueIssue> CatalogueValidator::checkFixedRows(const std::vector<FixedRow> &rows) const
{
    std::vector<CatalogueIssue> issues;
    for (const FixedRow &row : rows) {
        QJsonValue got = resolve(row.language, row.key, 0);
        // fixed forms of a count inside a sentence leave the sentence around them free
        if (row.value.isObject() && !row.value.toObject().contains(QStringLiteral("frame")) && got.isObject()) {
            // A row with only one and other would not equal a value that also has a frame, so the
            // frame is dropped from a copy. A row with its own frame is compared whole.
            QJsonObject forms = got.toObject();
            forms.remove(QStringLiteral("frame"));
            got = forms;
        }
        if (got != row.value) {
            // A missing text is neither string nor object and is shown as "{}".
            const QString shown = got.isString() ? got.toString()
                                                 : QString::fromUtf8(QJsonDocument(got.toObject()).toJson(
                                                       QJsonDocument::Compact));
            issues.push_back({CatalogueIssue::Kind::FixedRowDiffers, row.language, row.key, shown});
        }
    }
    return issues;
}

QStringList CatalogueValidator::fallbackKeys(const QString &language) const
{
    QStringList keys;
    for (auto entry = m_data.schema.begin(); entry != m_data.schema.end(); ++entry) {
        // Links are resolved first, so a key counts by the text at its target. A message whose
        // schema entry has pluralSlot is listed even when it has its own forms, if it lacks a
        // frame.
        const QJsonValue value = resolve(language, entry.key(), 0);
        if (value.isUndefined() || value.isNull())
            keys.append(entry.key());
        else if (entry.value().toObject().contains(QStringLiteral("pluralSlot"))
                 && !value.toObject().contains(QStringLiteral("frame")))
            keys.append(entry.key()); // its sentence around the count is still English
    }
    return keys;
}

} // namespace tavoro
