#pragma once

// A compiled regular expression with ECMAScript meaning over UTF-16 text, on PCRE2.
// Patterns are written as in JavaScript; the differences are translated at compile time.

#include <QString>
#include <QStringView>

#include <array>
#include <concepts>
#include <type_traits>
#include <utility>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace tavoro {

class EsMatch {
public:
    static constexpr int kMaxGroups = 8;

    qsizetype start(int group = 0) const { return m_offsets[2 * group]; }
    qsizetype end(int group = 0) const { return m_offsets[2 * group + 1]; }
    bool hasGroup(int group) const { return group < m_groupCount && m_offsets[2 * group] >= 0; }
    QStringView view(int group = 0) const;
    QString captured(int group = 0) const { return view(group).toString(); }

private:
    friend class EsRegex;
    QStringView m_subject;
    int m_groupCount{0};
    std::array<qsizetype, 2 * kMaxGroups> m_offsets{};
};

// One text matched many times from later and later starts (a loop taking tags off its front):
// what case-insensitive matching needs of the text is done once here, not at every match.
class EsSubject {
public:
    explicit EsSubject(QStringView text) : m_text(text) {}
    QStringView text() const { return m_text; }

private:
    friend class EsRegex;
    // The text with U+017F and U+212A made non-letters, made on the first case-insensitive match.
    QStringView folded() const;

    QStringView m_text;
    mutable bool m_foldedKnown{false};
    // null when the text holds neither letter
    mutable QString m_folded;
};

class EsRegex {
public:
    enum Flag { None = 0, CaseInsensitive = 1, Unicode = 2 };

    // Compiles once; an invalid pattern is a programming error and aborts.
    explicit EsRegex(QStringView pattern, int flags = None);
    ~EsRegex();
    EsRegex(const EsRegex &) = delete;
    EsRegex &operator=(const EsRegex &) = delete;

    // First match at or after `from`.
    std::optional<EsMatch> match(QStringView subject, qsizetype from = 0) const;
    bool matches(QStringView subject) const { return match(subject).has_value(); }
    // The subject's text from `begin` on, matched as a text of its own (^ anchors at begin);
    // offsets are relative to begin. Costs what the match reads, not the length of the text.
    std::optional<EsMatch> matchFrom(const EsSubject &subject, qsizetype begin) const;

    // Calls fn for every non-overlapping match, left to right.
    template<typename Fn>
        requires std::invocable<Fn &, const EsMatch &>
    void forEachMatch(QStringView subject, Fn &&fn) const
    {
        QString storage;
        const QStringView prepared = prepareSubject(subject, storage);
        qsizetype pos = 0;
        while (pos <= subject.size()) {
            auto m = matchRaw(prepared, pos);
            if (!m)
                return;
            m->m_subject = subject;
            fn(std::as_const(*m));
            pos = nextSearchStart(*m, subject);
        }
    }

    QString replaceAll(QStringView subject, QStringView replacement) const;
    QString replaceFirst(QStringView subject, QStringView replacement) const;
    template<typename Fn>
        requires std::is_invocable_r_v<QString, Fn &, const EsMatch &>
    QString replaceAll(QStringView subject, Fn &&fn) const
    {
        QString out;
        qsizetype copied = 0;
        bool any = false;
        forEachMatch(subject, [&](const EsMatch &m) {
            if (!any) {
                out.reserve(subject.size());
                any = true;
            }
            out += subject.mid(copied, m.start() - copied);
            out += fn(m);
            copied = m.end();
        });
        if (!any)
            return subject.toString();
        out += subject.mid(copied);
        return out;
    }

    // The pattern as handed to PCRE2 (for diagnostics and tests).
    static QString translate(QStringView pattern);

private:
    std::optional<EsMatch> matchRaw(QStringView subject, qsizetype from) const;
    // Where the search goes on after a match (one past an empty match, whole surrogate pairs
    // in Unicode mode).
    qsizetype nextSearchStart(const EsMatch &m, QStringView subject) const;
    QStringView prepareSubject(QStringView subject, QString &storage) const;

    struct Impl;
    Impl *d;
    bool m_unicode{false};
    bool m_caseInsensitive{false};
};

// Whether a case-insensitive pattern of the form \b(word|word\s*word|word\s*\d+|...)\b can match,
// decided without running it: false only for an ASCII text none of whose words (runs of
// letters, digits and underscores) is a starting word, nor a numbered word glued to digits.
// Starting words are lower case; every alternative must begin with a whole starting word.
class EsWordGate {
public:
    EsWordGate(std::initializer_list<std::u16string_view> startWords,
               std::initializer_list<std::u16string_view> numberedWords = {});
    bool mayMatch(QStringView text) const;

private:
    std::vector<std::u16string_view> m_words;
    std::vector<std::u16string_view> m_numbered;
    // By word length: the first and the last characters of the words of that length, as bits.
    quint64 m_firstOfLength[33]{};
    quint64 m_lastOfLength[33]{};
    quint64 m_numberedFirst{0};
};

// ECMAScript \s: ASCII and Unicode white space, line terminators and the BOM.
bool isEsWhiteSpace(char16_t c);

}  // namespace tavoro
