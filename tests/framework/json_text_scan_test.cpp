#include "framework/json_text_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace tavoro::fw {
namespace {

// Each byte that ends a run, placed at every offset of texts longer and shorter than one
// sixteen-byte step, is found first, by the wide scan and the byte-by-byte scan alike.
TEST(JsonTextScan, FindsTheFirstStopAtEveryOffset)
{
    struct Stop {
        char byte;
        bool endsQuoteRun;
        bool endsStringRun;
    };
    const Stop stops[] = {{'"', true, true},          {'\\', true, true},        {'\x1f', false, true},
                          {'\0', false, true},         {'\n', false, true},       {char(0x80), false, true},
                          {char(0xC3), false, true},   {char(0xFF), false, true}, {' ', false, false},
                          {char(0x7F), false, false},  {'/', false, false},       {'[', false, false}};
    for (const int length : {0, 1, 15, 16, 17, 31, 33, 64}) {
        const std::string plain(size_t(length), 'a');
        EXPECT_EQ(jsonTextQuoteOrEscape(plain.data(), plain.data() + length), plain.data() + length);
        EXPECT_EQ(jsonTextStringStop(plain.data(), plain.data() + length), plain.data() + length);
        for (const Stop &stop : stops) {
            for (int at = 0; at < length; ++at) {
                std::string text = plain;
                text[size_t(at)] = stop.byte;
                // a second stop further on must not be found first
                if (at + 3 < length)
                    text[size_t(at + 3)] = '"';
                const char *begin = text.data();
                const char *end = begin + length;
                const char *quoteRun = stop.endsQuoteRun ? begin + at : (at + 3 < length ? begin + at + 3 : end);
                const char *stringRun = stop.endsStringRun ? begin + at : (at + 3 < length ? begin + at + 3 : end);
                EXPECT_EQ(jsonTextQuoteOrEscape(begin, end), quoteRun) << length << " " << at << " " << int(stop.byte);
                EXPECT_EQ(jsonTextQuoteOrEscapePortable(begin, end), quoteRun);
                EXPECT_EQ(jsonTextStringStop(begin, end), stringRun) << length << " " << at << " " << int(stop.byte);
                EXPECT_EQ(jsonTextStringStopPortable(begin, end), stringRun);
                // a scan that starts past the stop or ends before it does not see it
                EXPECT_EQ(jsonTextStringStop(begin, begin + at), begin + at);
            }
        }
    }
}

} // namespace
} // namespace tavoro::fw
