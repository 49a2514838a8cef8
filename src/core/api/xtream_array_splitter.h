// Cuts a JSON array that arrives in byte chunks into its top-level objects, without parsing
// them: only strings, escapes and bracket depth are followed. Objects cut across chunks are
// handed over once, joined. Nested arrays and scalars at the top level are stepped over.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <stdexcept>

namespace tavoro {

class XtreamArraySplitter {
public:
    using Sink = std::function<void(QByteArrayView object)>;

    explicit XtreamArraySplitter(Sink sink) : m_sink(std::move(sink)) {}

    // Throws XtreamJsonFormatError for a "}" at depth 0 or bytes after the closing "]".
    void add(QByteArrayView chunk);

    // False once the input is known not to be a JSON array; later chunks are then ignored.
    bool accepting() const { return m_accepting; }
    bool started() const { return m_started; }
    bool ended() const { return m_ended; }
    // Top-level entries that were not objects (numbers, texts, lists, literals).
    qint64 otherEntries() const { return m_otherEntries; }
    // A comma missing or out of place between top-level entries (not checked by the split itself).
    bool misplacedComma() const { return m_misplacedComma; }
    // Bytes of the object still open at the end of the last chunk.
    qsizetype carried() const { return m_carry.size(); }

private:
    void entryStarts(bool object);
    void addInArray(const char *data, qsizetype size, qsizetype from);

    Sink m_sink;
    bool m_accepting{true};
    int m_markMatched{0};
    bool m_markOpen{true};
    bool m_started{false};
    bool m_ended{false};
    int m_depth{0};
    bool m_inString{false};
    bool m_escape{false};
    bool m_inEntry{false}; // inside a top-level entry since its last separating comma
    bool m_sawEntry{false};
    bool m_afterComma{false};
    bool m_entryClosed{false}; // the current top-level entry has ended (object, list or text)
    bool m_misplacedComma{false};
    bool m_carrying{false};
    QByteArray m_carry;
    qint64 m_otherEntries{0};
};

} // namespace tavoro
