// The ECMAScript regular expression wrapper over subjects from outside: matches stay inside
// the subject, every way of searching agrees, and a word gate never turns away a match.

#include "core/models/es_regex.h"
#include "fuzz_support.h"

using namespace tavoro;

namespace {

// The result of match() is the reference: forEachMatch must report the same start and end for its
// first hit, and no hit at all exactly when match() found nothing.
void searchEveryWay(const EsRegex &re, const QString &subject)
{
    const std::optional<EsMatch> first = re.match(subject);
    int count = 0;
    re.forEachMatch(subject, [&](const EsMatch &m) {
        fuzz::check(0 <= m.start() && m.start() <= m.end() && m.end() <= subject.size(), "a match lies in the subject");
        // The loop runs to kMaxGroups whatever the pattern holds, so hasGroup() has to be asked
        // before a range is read. With the episode pattern, "3x12" sets groups 3 and 4 and leaves
        // 1 and 2 unset.
        for (int g = 1; g < EsMatch::kMaxGroups; ++g)
            if (m.hasGroup(g))
                fuzz::check(0 <= m.start(g) && m.start(g) <= m.end(g) && m.end(g) <= subject.size(),
                            "a group lies in the subject");
        if (count++ == 0)
            fuzz::check(first && first->start() == m.start() && first->end() == m.end(), "the first match agrees");
    });
    fuzz::check(first.has_value() == (count > 0), "match and forEachMatch agree");
    re.replaceAll(subject, QStringLiteral("-"));
    re.replaceFirst(subject, QStringLiteral("-"));
    // A first match that runs to the end makes this offset equal to subject.size(), so a search
    // with nothing left must also work.
    if (first)
        re.match(subject, first->end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString subject = fuzz::text(data, size);
    // the backup-source pattern of the variant ranking and the gate that stands before it
    static const EsRegex backup(uR"(\b(backup|back\s*up|bkp|secours|alt|mirror|server\s*\d+|srv\s*\d+)\b)",
                                EsRegex::CaseInsensitive);
    // Each alternative of the pattern needs its leading word here; "back" covers "back up" written
    // with a space. A word added to the pattern alone would make the check below fail.
    static const EsWordGate backupGate({u"backup", u"back", u"bkp", u"secours", u"alt", u"mirror", u"server", u"srv"},
                                       {u"server", u"srv"});
    // The lookbehind stops a match from starting inside a word, and whitespace or the end must
    // follow: "ab-cd" gives only "cd".
    static const EsRegex unicodeWords(uR"((?<![\p{L}\p{N}])([\p{L}\p{N}]+)(?:\s+|$))", EsRegex::Unicode);
    static const EsRegex foldedCase(uR"(^\s*(?:\[[^\]]*\]|\|[a-z]{2,3}\|)\s*(.*?)\s*$)",
                                    EsRegex::CaseInsensitive | EsRegex::Unicode);
    static const EsRegex episode(uR"(\bs(\d{1,3})\s*[ex](\d{1,4})\b|(\d+)x(\d+))", EsRegex::CaseInsensitive);
    static const EsRegex surrogates(uR"([\u{1F1E6}-\u{1F1FF}]{2}|.)", EsRegex::Unicode);
    for (const EsRegex *re : {&backup, &unicodeWords, &foldedCase, &episode, &surrogates})
        searchEveryWay(*re, subject);
    // Only this direction is checked: letting through a subject the pattern then rejects loses no
    // match.
    if (backup.matches(subject))
        fuzz::check(backupGate.mayMatch(subject), "the word gate lets every match through");
    return 0;
}
