// Text echoed to a terminal: control characters are written out, everything else is kept.
#include "runtime/log/Log.h"

#include <gtest/gtest.h>

TEST(PrintableTest, ControlCharactersAreWrittenOutAndTheRestKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, 100% kept", "plain text, 100% kept"},
        {"\x1b[2Jcleared\rover", "\\x1b[2Jcleared\\x0dover"},
        {"a\nforged line\tand\x07", "a\\x0aforged line\\x09and\\x07"},
        {"del\x7f", "del\\x7f"},
        {"Zo\xc3\xab and \xe2\x82\xac", "Zo\xc3\xab and \xe2\x82\xac"},  // UTF-8 text stays
        {"csi \xc2\x9b" "31m, nel \xc2\x85", "csi \\xc2\\x9b31m, nel \\xc2\\x85"},
        {"no-break \xc2\xa0space", "no-break \xc2\xa0space"},
        {std::string("nul\0in", 6), "nul\\x00in"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(rt::Log::Printable(text), shown);
}
