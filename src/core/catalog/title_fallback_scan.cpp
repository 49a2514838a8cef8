#include "title_fallback_scan.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace tavoro {

QStringList TitleFallbackScan::_wordsOf(QStringView text)
{
    QStringList words;
    QSet<QStringView> seen;
    for (QStringView token : text.split(u' ')) {
        if (token.size() < 2 || seen.contains(token))
            continue;
        seen.insert(token);
        words.append(token.toString());
    }
    return words;
}

bool TitleFallbackScan::_contained(QStringView a, QStringView b)
{
    const QStringView shorter = a.size() <= b.size() ? a : b;
    const QStringView longer = a.size() <= b.size() ? b : a;
    if (shorter.size() < kMinContainedLength)
        return false;
    if (double(shorter.size()) / double(longer.size()) < 0.9)
        return false;
    return longer.contains(shorter);
}

void TitleFallbackScan::buildKeysIndex()
{
    m_keysIndex.emplace();
    for (int i = 0; i < m_keys.size(); ++i) {
        const QString &key = m_keys[i];
        if (key.size() < kMinContainedLength && _wordsOf(key).isEmpty())
            (*m_keysIndex)[key].append(i);
    }
}

void TitleFallbackScan::buildWordIndex()
{
    m_wordIndex.emplace();
    m_wordCounts.resize(m_keys.size());
    m_hits.assign(m_keys.size(), 0);
    for (int i = 0; i < m_keys.size(); ++i) {
        const QStringList words = _wordsOf(m_keys[i]);
        m_wordCounts[i] = int(words.size());
        for (const QString &w : words)
            (*m_wordIndex)[w].append(i);
    }
}

void TitleFallbackScan::buildLengthIndex()
{
    m_lengthIndex.emplace();
    for (int i = 0; i < m_keys.size(); ++i) {
        const int len = int(m_keys[i].size());
        (*m_lengthIndex)[len].append(i);
        m_bigramMasks[len].push_back(_bigramMask(m_keys[i]));
    }
}

quint64 TitleFallbackScan::_bigramMask(QStringView text)
{
    quint64 mask = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        mask |= quint64(1) << ((text[i].unicode() * 31u + text[i + 1].unicode()) % 64u);
    return mask;
}

QList<int> TitleFallbackScan::candidatesFor(const QString &query)
{
    const int n = int(query.size());
    const QStringList words = _wordsOf(query);
    QList<int> out;

    if (words.isEmpty() && n < kMinContainedLength) {
        if (!m_keysIndex)
            buildKeysIndex();
        out += m_keysIndex->value(query);
    }

    if (!words.isEmpty()) {
        if (!m_wordIndex)
            buildWordIndex();
        std::vector<int> touched;
        for (const QString &w : words) {
            const auto it = m_wordIndex->constFind(w);
            if (it == m_wordIndex->cend())
                continue;
            for (int pos : *it)
                if (m_hits[pos]++ == 0)
                    touched.push_back(pos);
        }
        const qint64 queryWords = words.size();
        for (int pos : touched) {
            const qint64 h = qint64(m_hits[pos]) * 100;
            if (h >= 81 * queryWords && h >= 81 * qint64(m_wordCounts[pos]))
                out.append(pos);
            m_hits[pos] = 0;
        }
    }

    if (n >= kMinContainedLength) {
        if (!m_lengthIndex)
            buildLengthIndex();
        const quint64 queryMask = _bigramMask(query);
        const int from = std::max(kMinContainedLength, (9 * n + 9) / 10);
        const int to = 10 * n / 9;
        for (int len = from; len <= to; ++len) {
            const auto it = m_lengthIndex->constFind(len);
            if (it == m_lengthIndex->cend())
                continue;
            const std::vector<quint64> &masks = m_bigramMasks[len];
            for (qsizetype j = 0; j < it->size(); ++j) {
                const int pos = it->at(j);
                // a text contained in another has no character pair the other lacks
                const quint64 keyMask = masks[size_t(j)];
                const bool possible = len >= n ? (queryMask & ~keyMask) == 0 : (keyMask & ~queryMask) == 0;
                if (possible && _contained(query, m_keys[pos]))
                    out.append(pos);
            }
        }
    }

    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace tavoro
