// The entries of one cache box as LocalStorage hands them out: read, write and remove by key,
// without the file behind them, its folder or when it is opened and closed.
#pragma once

#include "box_key.h"
#include "box_value.h"

#include <optional>
#include <utility>
#include <vector>

namespace tavoro {

class BoxFile;

class BoxEntries {
public:
    std::optional<BoxValue> get(const BoxKey &key) const;
    bool contains(const BoxKey &key) const;
    qsizetype length() const;
    // Whole-number keys ascending, then text keys in code-unit order.
    std::vector<BoxKey> keys() const;
    void put(const BoxKey &key, const BoxValue &value);
    // All in one write: every entry lands, or (on a failed write) none.
    void putAll(const std::vector<std::pair<BoxKey, BoxValue>> &entries);
    void remove(const BoxKey &key);
    // All in one write, as putAll.
    void removeAll(const std::vector<BoxKey> &keys);
    void clear();
    // Rewrites the file with only the live entries.
    void compact();

private:
    friend class LocalStorage;
    explicit BoxEntries(BoxFile &file) : m_file(&file) {}

    BoxFile *m_file;
};

} // namespace tavoro
