// fuzz_replay <target> <folder or file>...
// Feeds every file of the given folders (and any files given) to the target's fuzz entry point
// once, in name order, so the normal build keeps the seeds and the faults found earlier passing
// without libFuzzer or the sanitizer runtimes.

#include "fuzz_replay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const tavoro::fuzz::ReplayEntry *replayEntry(const char *name)
{
    for (const auto &entry : tavoro::fuzz::replayEntries())
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

std::vector<std::filesystem::path> fuzzReplayInputs(int argc, char **argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (!std::filesystem::is_directory(arg)) {
            inputs.push_back(arg);
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto &entry : std::filesystem::directory_iterator(arg))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

}  // namespace

int main(int argc, char **argv)
{
    const tavoro::fuzz::ReplayEntry *entry = argc > 1 ? replayEntry(argv[1]) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <folder or file>...; targets:");
        for (const auto &known : tavoro::fuzz::replayEntries())
            std::fprintf(stderr, " %s", known.name);
        std::fprintf(stderr, "\n");
        return 1;
    }
    // the entry point sees the arguments after the target's name, as libFuzzer would give them
    argv[1] = argv[0];
    --argc;
    ++argv;
    if (entry->initialize)
        entry->initialize(&argc, &argv);
    const auto inputs = fuzzReplayInputs(argc, argv);
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const auto &path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        // named first, so a crash shows which input it was
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        entry->testOneInput(data.data(), data.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
