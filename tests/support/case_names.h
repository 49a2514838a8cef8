// Names for the cases of parameterised suites. Unnamed cases are listed by number, and CTest
// names them after the raw bytes of their values, which change from build to build; a name
// taken from the case itself can be rerun with --gtest_filter and followed from run to run.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tavoro::testing {

// The text's ASCII letters and digits ("case" when it has none), every other run of characters
// as one "_", cut to a readable length, then "_" and the case's place in its table so two cases
// never clash.
std::string caseName(std::string_view text, std::size_t index);

// A name generator for INSTANTIATE_TEST_SUITE_P: `describe(param)` gives the text.
template<typename Describe>
auto namedBy(Describe describe)
{
    return [describe](const auto &info) { return caseName(describe(info.param), info.index); };
}

// Fails when a parameterised case of this program still goes by its number alone.
void registerCaseNameCheck();

} // namespace tavoro::testing
