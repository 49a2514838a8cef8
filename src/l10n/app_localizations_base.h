// The message catalogue's engine: text tables per language, placeholder filling, plural
// choice and the English fallback. The generated AppLocalizations adds one accessor per key.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace tavoro {

namespace l10n {
struct TextSpan {
    int offset;
    int length; // -1: the form is absent
};
struct MessageEntry {
    int kind; // 0: no text of its own (English is used), 1: text, 2: plural forms
    int first; // first span; a plural message has six forms and a frame
};
struct MessageTable {
    const char16_t *code;
    const char16_t *pool;
    const TextSpan *spans;
    const MessageEntry *entries;
    int count;
};
struct KeyInfo {
    const char *name;
    int paramCount;
    int countIndex; // argument that chooses the plural form, -1 if none
};
} // namespace l10n

extern const l10n::MessageTable kMessageTableEn;
extern const l10n::KeyInfo kAppLocalizationsKeys[];

class AppLocalizationsBase {
public:
    virtual ~AppLocalizationsBase() = default;
    AppLocalizationsBase(const AppLocalizationsBase &) = delete;
    AppLocalizationsBase &operator=(const AppLocalizationsBase &) = delete;

    // The language code of the class: "ar", "de", "en", "es", "fr", "it", "pt", "ru" or "tr".
    const QString &localeName() const { return m_localeName; }

    static int keyCount();
    static int keyIndex(QStringView key); // -1 for an unknown key
    static const l10n::KeyInfo &keyInfo(int index);

    // A message by key position, its arguments already as text (for views and checks).
    QString messageAt(int index, const QStringList &args) const;
    // False when this language has no text of its own for the key and shows English.
    bool hasOwnText(int index) const;

protected:
    AppLocalizationsBase(QString localeName, const l10n::MessageTable &table);

    QString constantMessage(int index) const;
    QString formatMessage(int index, std::initializer_list<QString> args) const;
    QString pluralMessage(int index, qint64 count, std::initializer_list<QString> args) const;

private:
    QString build(int index, qint64 count, const QString *args, int argCount) const;

    QString m_localeName;
    const l10n::MessageTable *m_table;
};

} // namespace tavoro
