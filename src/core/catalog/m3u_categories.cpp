/*
 * Gives each group name of one kind a readable category id made of prefix, colon and slug. A name
 * seen before returns its stored id; a new name whose slug is taken gets a hash suffix. The plain
 * id goes to the first name met, so ids depend on the order of the groups.
 */
#include "m3u_categories.h"

#include "m3u_parser.h"

namespace tavoro {

// With the prefix "live", "Sport" gets "live:sport"; a later "SPORT" has the same slug and gets
// "live:sport-" plus its hash in base 36.
QString M3uCategoryAccumulator::idFor(const QString &group)
{
    const auto known = m_indexByName.constFind(group);
    if (known != m_indexByName.constEnd())
        return m_categories.at(known.value()).categoryId;
    const QString base = m_prefix + u':' + m3u::slug(group);
    QString id = base;
    // A name differing only in case or punctuation; further clashes get a counted suffix.
    for (int attempt = 0; m_handedOut.contains(id); ++attempt) {
        const QString hashed = attempt == 0 ? group : group + u'#' + QString::number(attempt);
        id = base + u'-' + QString::number(m3u::stableId(hashed), 36);
    }
    m_handedOut.insert(id);
    // The size is read before the append, so it is the index of the new category.
    m_indexByName.insert(group, m_categories.size());
    m_categories.append(Category{id, group, std::nullopt});
    return id;
}

namespace m3u {

QString slug(QStringView text)
{
    const QString lower = text.toString().toLower();
    QString out;
    out.reserve(lower.size());
    bool lastWasDash = false;
    // Going by code points keeps letters outside the BMP, whose surrogate halves are not letters
    // by themselves.
    for (const char32_t cp : lower.toUcs4()) {
        if (QChar::isLetterOrNumber(cp)) {
            if (QChar::requiresSurrogates(cp)) {
                out.append(QChar(QChar::highSurrogate(cp)));
                out.append(QChar(QChar::lowSurrogate(cp)));
            } else {
                out.append(QChar(char16_t(cp)));
            }
            lastWasDash = false;
        } else if (!lastWasDash) {
            out.append(u'-');
            lastWasDash = true;
        }
    }
    qsizetype b = 0;
    qsizetype e = out.size();
    while (b < e && out[b] == u'-')
        ++b;
    while (e > b && out[e - 1] == u'-')
        --e;
    out = out.sliced(b, e - b);
    return out.isEmpty() ? QStringLiteral("x") : out;
}

bool isDefaultGroupName(QStringView categoryName)
{
    return categoryName == QStringView(kM3uDefaultGroupName);
}

}  // namespace m3u

}  // namespace tavoro
