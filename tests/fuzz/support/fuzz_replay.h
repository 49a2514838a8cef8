// The entry points the replay program knows, by target name (the table is generated).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavoro::fuzz {

struct ReplayEntry {
    const char *name;
    int (*testOneInput)(const std::uint8_t *data, std::size_t size);
    // null when the target has no LLVMFuzzerInitialize
    int (*initialize)(int *argc, char ***argv);
};

const std::vector<ReplayEntry> &replayEntries();

} // namespace tavoro::fuzz
