/*
 * Looks messages up by key position in per-language tables and builds the text shown. Each table
 * holds one pool of UTF-16 text, spans that cut it into pieces and entries that name a message's
 * first span. An entry without text of its own sends the lookup to the English table, with that
 * table's spans and pool. Plain text is filled in one pass, plural text by choosing a form and,
 * where there is one, placing it in a frame sentence.
 */
#include "app_localizations_base.h"

#include "app_localizations.h"
#include "plural_rules.h"

#include <QHash>

namespace tavoro {
namespace {

// Marks inside the pool text: argument n stands as 0xE000 + n, so 0xE002 is the third argument.
// The slot mark stays distinct only while a message has at most 255 arguments.
constexpr char16_t catalogueFirstArgMark = 0xE000;
constexpr char16_t catalogueSlotMark = 0xE0FF;
constexpr int cataloguePluralSpans = 7; // six forms, then the frame

QStringView catalogueSpanText(const l10n::MessageTable &table, int span)
{
    const l10n::TextSpan &s = table.spans[span];
    return QStringView(table.pool + s.offset, s.length);
}

void catalogueFill(QString &out, QStringView pattern, const QString *args, int argCount,
                   QStringView slot)
{
    // Inserted text is not scanned again, so a mark character inside an argument stays as it is.
    // An argument mark at or past argCount counts as literal text.
    qsizetype literalStart = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char16_t u = pattern[i].unicode();
        const bool isArg = u >= catalogueFirstArgMark && u < catalogueFirstArgMark + argCount;
        if (!isArg && u != catalogueSlotMark)
            continue;
        out += pattern.mid(literalStart, i - literalStart);
        if (isArg)
            out += args[u - catalogueFirstArgMark];
        else
            out += slot;
        literalStart = i + 1;
    }
    out += pattern.mid(literalStart);
}

const QHash<QString, int> &catalogueKeyIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        h.reserve(AppLocalizations::kMessageCount);
        for (int i = 0; i < AppLocalizations::kMessageCount; ++i)
            h.insert(QString::fromLatin1(kAppLocalizationsKeys[i].name), i);
        return h;
    }();
    return index;
}

} // namespace

// Keeps only the table's address, so the table must outlive the object.
AppLocalizationsBase::AppLocalizationsBase(QString localeName, const l10n::MessageTable &table)
    : m_localeName(std::move(localeName)), m_table(&table)
{
}

int AppLocalizationsBase::keyCount()
{
    return AppLocalizations::kMessageCount;
}

int AppLocalizationsBase::keyIndex(QStringView key)
{
    return catalogueKeyIndex().value(key.toString(), -1);
}

// The index is not checked: test the result of keyIndex() for -1 before passing it here.
const l10n::KeyInfo &AppLocalizationsBase::keyInfo(int index)
{
    return kAppLocalizationsKeys[index];
}

bool AppLocalizationsBase::hasOwnText(int index) const
{
    return m_table->entries[index].kind != 0;
}

QString AppLocalizationsBase::constantMessage(int index) const
{
    const l10n::MessageTable &table = m_table->entries[index].kind != 0 ? *m_table : kMessageTableEn;
    const l10n::TextSpan &s = table.spans[table.entries[index].first];
    // the pool lives for the whole program: hand out the stored text without copying it
    return QString::fromRawData(reinterpret_cast<const QChar *>(table.pool + s.offset), s.length);
}

QString AppLocalizationsBase::formatMessage(int index, std::initializer_list<QString> args) const
{
    return build(index, 0, args.begin(), int(args.size()));
}

QString AppLocalizationsBase::pluralMessage(int index, qint64 count,
                                            std::initializer_list<QString> args) const
{
    return build(index, count, args.begin(), int(args.size()));
}

QString AppLocalizationsBase::messageAt(int index, const QStringList &args) const
{
    const l10n::KeyInfo &info = kAppLocalizationsKeys[index];
    QStringList filled = args;
    // Missing arguments become empty text, since build() may read paramCount of them; surplus ones
    // are ignored. The count is parsed from its text: "3" gives 3, while empty or non-numeric text
    // gives 0.
    while (filled.size() < info.paramCount)
        filled.append(QString());
    const qint64 count = info.countIndex >= 0 ? filled[info.countIndex].toLongLong() : 0;
    return build(index, count, filled.constData(), info.paramCount);
}

QString AppLocalizationsBase::build(int index, qint64 count, const QString *args, int argCount) const
{
    const l10n::MessageTable &table = m_table->entries[index].kind != 0 ? *m_table : kMessageTableEn;
    const l10n::MessageEntry &entry = table.entries[index];
    QString out;
    if (entry.kind == 1) {
        catalogueFill(out, catalogueSpanText(table, entry.first), args, argCount, {});
        return out;
    }
    std::array<bool, 6> present{};
    for (int f = 0; f < 6; ++f)
        present[f] = table.spans[entry.first + f].length >= 0;
    // the rules of the language whose forms are shown, also when they are the English fallback
    const int form = selectPluralForm(QStringView(table.code), count, present);
    // With entry.first 40 the forms are spans 40 to 45 and the frame is 46. A length of -1 there
    // means the chosen form is the whole message.
    const int frameSpan = entry.first + cataloguePluralSpans - 1;
    if (table.spans[frameSpan].length < 0) {
        catalogueFill(out, catalogueSpanText(table, entry.first + form), args, argCount, {});
        return out;
    }
    // The form is filled before it goes into the frame, because text put in the slot is not
    // scanned for marks again.
    QString chosen;
    catalogueFill(chosen, catalogueSpanText(table, entry.first + form), args, argCount, {});
    catalogueFill(out, catalogueSpanText(table, frameSpan), args, argCount, chosen);
    return out;
}

} // namespace tavoro
