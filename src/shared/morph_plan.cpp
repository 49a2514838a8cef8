/*
 * Compares an old and a new title word by word and works out where each piece starts and ends up,
 * with no drawing or timing of its own. Both texts are laid out as single lines first, since every
 * position is read from those layouts. Words are then paired by a loose key: pairs move, unpaired
 * new words appear, and unpaired old words break up into letters. Delays and durations are
 * fractions of a 0 to 1 progress that the painter later feeds to morphPhase.
 */
#include "morph_plan.h"

#include "core/models/letter_folding.h"
#include "core/models/title_normalization.h"

#include <QRandomGenerator>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <set>

namespace tavoro {
namespace {

std::unique_ptr<QTextLayout> morphLayout(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    // measured from the line's left end whatever the direction; the view places the line
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

// Left edge of the first box of the range, or none when it draws nothing.
std::optional<std::pair<qreal, qreal>> morphFirstBox(QTextLayout &layout, int start, int end)
{
    // cursorToX needs a line to ask, so a layout without one counts as drawing nothing.
    if (layout.lineCount() == 0 || start >= end)
        return std::nullopt;
    const QTextLine line = layout.lineAt(0);
    // In right-to-left text the end cursor lies left of the start: 80 and 50 come back as (50,
    // 80), so the first value is the left edge in both directions.
    const qreal a = line.cursorToX(start), b = line.cursorToX(end);
    if (a == b)
        return std::nullopt;
    return std::make_pair(std::min(a, b), std::max(a, b));
}

} // namespace

std::vector<MorphWord> morphWords(const QString &text)
{
    std::vector<MorphWord> words;
    int i = 0;
    while (i < text.size()) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        const int start = i;
        while (i < text.size() && !text.at(i).isSpace())
            ++i;
        // Trailing spaces leave i equal to start, and no empty word is stored. "  ab c" gives "ab"
        // at 2 and "c" at 5.
        if (i > start)
            words.push_back({text.mid(start, i - start), start});
    }
    return words;
}

QString morphMatchKey(const QString &word)
{
    return normalizeForComparison(foldLatinAccents(word)).remove(QLatin1Char(' '));
}

qreal morphPhase(qreal t, qreal start, qreal length)
{
    // A length of zero or less would break the division, so it becomes a step at start. Otherwise
    // t 0.35 with start 0.1 and length 0.5 gives 0.5.
    return length <= 0 ? (t >= start ? 1.0 : 0.0) : std::clamp((t - start) / length, 0.0, 1.0);
}

MorphPlan MorphPlan::build(const QString &oldText, bool television, const QFont &font, const QColor &color,
                           Qt::LayoutDirection direction, const QString &newText)
{
    MorphPlan plan;
    plan.television = television;
    plan.color = color.isValid() ? color : QColor(Qt::white);
    auto oldLayout = morphLayout(oldText, font, direction);
    auto newLayout = morphLayout(newText, font, direction);
    const std::vector<MorphWord> oldWords = morphWords(oldText), newWords = morphWords(newText);
    std::vector<QString> oldKeys;
    oldKeys.reserve(oldWords.size());
    for (const MorphWord &w : oldWords)
        oldKeys.push_back(morphMatchKey(w.text));

    // pair in reading order; a word that moved backwards still finds its partner
    std::vector<int> partner(newWords.size(), -1);
    // Old words already taken. Each can serve one new word only, so a repeated word pairs copy by
    // copy and a surplus copy appears or evaporates.
    std::set<int> used;
    int highest = -1;
    for (size_t n = 0; n < newWords.size(); ++n) {
        const QString key = morphMatchKey(newWords[n].text);
        // Empty keys would all match one another, so such a word stays unpaired.
        if (key.isEmpty())
            continue;
        auto search = [&](int from) {
            for (int o = from; o < int(oldWords.size()); ++o) {
                if (!used.count(o) && oldKeys[size_t(o)] == key)
                    return o;
            }
            return -1;
        };
        // Looking past the highest match first keeps repeated words in order; the second search
        // catches words that moved back. From "a b c" to "c a b", c takes 2, then a and b find
        // nothing from 3 on and take 0 and 1.
        int found = search(highest + 1);
        if (found < 0)
            found = search(0);
        if (found >= 0) {
            used.insert(found);
            partner[n] = found;
            highest = std::max(highest, found);
        }
    }

    auto xOf = [](QTextLayout &layout, const MorphWord &w) {
        const auto box = morphFirstBox(layout, w.start, w.end());
        return box ? box->first : 0.0;
    };
    int appearingBefore = 0;
    for (size_t n = 0; n < newWords.size(); ++n) {
        if (partner[n] >= 0) {
            const MorphWord &o = oldWords[size_t(partner[n])];
            // Both spellings are kept, because equal keys do not mean equal text; the painter
            // cross-fades them when they differ.
            plan.moving.push_back({o.text, newWords[n].text, xOf(*oldLayout, o), xOf(*newLayout, newWords[n])});
        } else {
            // Delays run 0, 0.05, 0.1, 0.15 and stay there. The painter adds 0.45 and a length of
            // 0.4, so the cap lets the last word finish exactly at 1.
            plan.appearing.push_back(
                {newWords[n].text, xOf(*newLayout, newWords[n]), std::min(0.15, 0.05 * appearingBefore)});
            ++appearingBefore;
        }
    }

    // one seeded generator: a given change always scatters the same way
    QRandomGenerator random(quint32(qHash(oldText) ^ qHash(newText)));
    auto next = [&random] { return random.generateDouble(); };
    // Divides letter.x below, so it is kept at 1 or more.
    const qreal width = std::max<qreal>(1.0, oldLayout->lineCount() ? oldLayout->lineAt(0).naturalTextWidth() : 1.0);
    for (size_t o = 0; o < oldWords.size(); ++o) {
        if (used.count(int(o)))
            continue;
        const MorphWord &w = oldWords[o];
        int i = w.start;
        while (i < w.end()) {
            // A surrogate pair is one character in two code units and must stay together; a high
            // surrogate at the word's end is taken alone.
            const int length = oldText.at(i).isHighSurrogate() && i + 1 < w.end() ? 2 : 1;
            const auto box = morphFirstBox(*oldLayout, i, i + length);
            if (box) {
                MorphEvaporatingLetter letter;
                letter.letter = oldText.mid(i, length);
                letter.x = box->first;
                letter.width = box->second - box->first;
                // Separate declarators fix the order of the draws, which the repeatable scatter
                // rests on. An added draw shifts the values of everything after it.
                const qreal r1 = next(), r2 = next(), r3 = next(), r4 = next();
                // Letters leave from left to right with a little jitter: x 50 in a width of 100
                // with r1 0.5 gives 0.06 + 0.03 = 0.09.
                letter.delay = letter.x / width * 0.12 + r1 * 0.06;
                letter.driftX = r2 * 10 - 3;
                // From -15 up to -8, so the letter always rises; rotation below is in radians,
                // half a radian at most either way.
                letter.driftY = r3 * 7 - 15;
                letter.rotation = r4 - 0.5;
                if (!television) {
                    for (int p = 0; p < 2; ++p) {
                        const qreal q1 = next(), q2 = next(), q3 = next();
                        letter.particles.push_back({q1 * 20 - 9, q2 * 14 - 18, q3 * 0.7 + 0.5});
                    }
                }
                plan.evaporating.push_back(std::move(letter));
            }
            i += length;
        }
    }
    auto lineHeight = [](QTextLayout &layout) { return layout.lineCount() ? layout.lineAt(0).height() : 0.0; };
    plan.height = std::max(lineHeight(*oldLayout), lineHeight(*newLayout));
    auto lineWidth = [](QTextLayout &layout) { return layout.lineCount() ? layout.lineAt(0).naturalTextWidth() : 0.0; };
    plan.fromWidth = lineWidth(*oldLayout);
    plan.toWidth = lineWidth(*newLayout);
    return plan;
}

} // namespace tavoro
