#pragma once

// A compiled regular expression with ECMAScript meaning over UTF-16 text, on PCRE2.
// Patterns are written as in JavaScript; the differences are translated at compile time.

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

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

    // Calls fn for every non-overlapping match, left to right.
    void forEachMatch(QStringView subject, const std::function<void(const EsMatch &)> &fn) const;

    QString replaceAll(QStringView subject, QStringView replacement) const;
    QString replaceFirst(QStringView subject, QStringView replacement) const;
    QString replaceAll(QStringView subject, const std::function<QString(const EsMatch &)> &fn) const;

    // The pattern as handed to PCRE2 (for diagnostics and tests).
    static QString translate(QStringView pattern);

private:
    std::optional<EsMatch> matchRaw(QStringView subject, qsizetype from) const;
    QStringView prepareSubject(QStringView subject, QString &storage) const;

    struct Impl;
    Impl *d;
    bool m_unicode{false};
    bool m_caseInsensitive{false};
};

// ECMAScript \s: ASCII and Unicode white space, line terminators and the BOM.
bool isEsWhiteSpace(char16_t c);

}  // namespace tavoro
