// The game's own reader of the texts files reads what the Java side reads.

#include "engine/files.h"
#include "platform/JavaHost.h"
#include "platform/JniHelpers.h"
#include "platform/PropertiesTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Entries = std::map<std::string, std::string>;

// java.util.Properties' reading of the same bytes.
Entries javaReads(const std::string& bytes) {
    // Java sends the entries as one text: key, \x01, value, \x02, and so on. The test data must
    // therefore not use these two characters itself.
    const std::string flat = JniHelpers::callStaticStringMethod(
        "spanwright/test/JniProbe", "propertiesOf", "([B)Ljava/lang/String;", JniBytes{bytes});
    Entries out;
    size_t at = 0;
    while (at < flat.size()) {
        const size_t split = flat.find('\x01', at);
        const size_t end = flat.find('\x02', split);
        // If the first search fails, the second starts at npos and fails too, so one test covers
        // both. An incomplete last entry is dropped.
        if (split == std::string::npos || end == std::string::npos) break;
        // For "a", \x01, "1", \x02 the split is at 1 and the end at 3, so the value is 3 - 1 - 1 =
        // 1 character long and the next entry starts at 4.
        out[flat.substr(at, split - at)] = flat.substr(split + 1, end - split - 1);
        at = end + 1;
    }
    return out;
}

Entries ownReads(const std::string& bytes) {
    Entries out;
    std::string error;
    // A parse error does not stop the test, but the comparison then works with whatever was read
    // before it.
    EXPECT_TRUE(parseProperties(bytes, out, error)) << error;
    return out;
}

} // namespace

TEST(PropertiesTexts, ReadsEveryFileAsJavaDoes) {
    // Without a JVM the Java reading would come back empty, and the cases would fail for a
    // misleading reason.
    ASSERT_TRUE(JavaHost::isRunning());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"separators", "a=1\nb:2\nc 3\nd\t=\t4\ne = = 5\nf::6\n  g=7  \nh\n=8\n"},
        {"comments and blank lines", "# a comment\n! another\n   # indented\n\n \t \nk=v\n#k=w\n"},
        {"line ends", "a=1\r\nb=2\rc=3\n\nd=4"},
        {"continuations", "long=one \\\n    two \\\n\tthree\nodd=a\\\\\neven=b\\\\\\\nc\nend=x\\"},
        {"escapes", "t=a\\tb\nn=a\\nb\nq=\\=\\:\\ \\#\\!\nu=\\u00e9\\u20AC\nx=\\q\\z\nkey\\ with\\=s=v\n"},
        {"surrogates", "pair=\\ud83d\\ude82\nlone=a\\ud800b\nlow=\\udc00\n"},
        {"utf-8", "coins=M\xc3\xbcnzen\nemoji=\xf0\x9f\x9a\x82 Zug\ngr\xc3\xb6\xc3\x9f" "e=x\n"},
        {"repeated keys", "k=1\nk=2\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // Whole maps are compared, so a missing entry, an extra one or a different value each
        // count.
        EXPECT_EQ(ownReads(c.bytes), javaReads(c.bytes)) << c.what;
    }
    for (const char* language : {"en", "de"}) {
        const auto text = engine::Files::readFile(std::string(SPANWRIGHT_SOURCE_DIR) + "/data/texts/strings_" +
                                                  language + ".properties");
        ASSERT_TRUE(text.has_value()) << language;
        const Entries own = ownReads(*text);
        // Two empty readings would agree with each other, so the game's real files must give more
        // than 20 entries.
        EXPECT_GT(own.size(), 20u) << language;
        EXPECT_EQ(own, javaReads(*text)) << language;
    }
}

TEST(PropertiesTexts, AMalformedEscapeStopsTheFileAndKeepsWhatCameBefore) {
    Entries out;
    std::string error;
    // The "x" is not a hex digit, so the reading ends there and "c" is not reached.
    EXPECT_FALSE(parseProperties("a=1\n\n# note\nb=\\u12x4\nc=3\n", out, error));
    EXPECT_EQ(out, (Entries{{"a", "1"}}));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
}
