// The plan of one title change: words present in both texts glide to their new place, letters
// of words that are gone drift up and fade (shedding two sparks each), new words slide in. Built
// once per change from the two texts' one-line layouts; read-only while it is drawn.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <vector>

namespace tavoro {

struct MorphWord {
    QString text;
    int start{0};
    int end() const { return start + int(text.size()); }
};

struct MorphMovingWord {
    QString fromText;
    QString toText;
    qreal fromX{0};
    qreal toX{0};
};

struct MorphAppearingWord {
    QString text;
    qreal x{0};
    qreal delay{0};
};

struct MorphParticle {
    qreal dx{0};
    qreal dy{0};
    qreal radius{0};
};

struct MorphEvaporatingLetter {
    QString letter;
    qreal x{0};
    qreal width{0};
    qreal delay{0};
    qreal driftX{0};
    qreal driftY{0};
    qreal rotation{0};
    std::vector<MorphParticle> particles;
};

struct MorphPlan {
    std::vector<MorphMovingWord> moving;
    std::vector<MorphEvaporatingLetter> evaporating;
    std::vector<MorphAppearingWord> appearing;
    qreal height{0};
    // the one-line widths of the two texts; positions above run from 0 to these
    qreal fromWidth{0};
    qreal toWidth{0};
    QColor color;
    bool television{false};

    // Positions from each line's left end; the words run in the order `direction` gives (auto:
    // from the text, as a label lays it out).
    static MorphPlan build(const QString &oldText, bool television, const QFont &font, const QColor &color,
                           Qt::LayoutDirection direction, const QString &newText);
};

// Every maximal run of non-space characters with its start.
std::vector<MorphWord> morphWords(const QString &text);
// Accents folded, marks and punctuation dropped, lower case, no spaces.
QString morphMatchKey(const QString &word);
// clamp((t - start) / length, 0, 1)
qreal morphPhase(qreal t, qreal start, qreal length);

} // namespace tavoro
