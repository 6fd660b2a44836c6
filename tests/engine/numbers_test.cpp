#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/german_locale.h"
#include "support/temp_folder.h"

using namespace engine::numbers;

namespace {

struct Read {
    double value;
    std::ptrdiff_t used;
};

// The characters consumed are counted as well as the value: "1,5" gives 1 with one character used,
// and "abc" gives 0 with none.
Read cStrtod(const char* text) {
    testsupport::ScopedNumericLocale c("C");
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    return {v, end - text};
}

} // namespace

// Where the process's numbers are German, the readers still read as the
// "C" locale's strtod does: same value to the bit, same end.
TEST(Numbers, ReadAsTheCLocaleWhateverTheProcessLocale) {
    testsupport::TempFolder folder;
    testsupport::ScopedEnv keepLocPath("LOCPATH", std::getenv("LOCPATH"));
    const std::string problem = testsupport::makeGermanLocale(folder.path());
    if (!problem.empty()) GTEST_SKIP() << problem;

    const char* const texts[] = {"0.1",   "-2.5e3x", "  7.25", "1,5",  "3.4028235e38", "1e-320",
                                 "0x1p3", ".5",      "+.5e+1", "inf",  "-0",           "abc",
                                 "",      "12.",     "4.0,2.0"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        const Read c = cStrtod(text);
        testsupport::ScopedNumericLocale german(testsupport::kGermanLocale);
        ASSERT_TRUE(german.ok());
        char* end = nullptr;
        const double d = toDouble(text, &end);
        // Compared as bytes because == would accept 0.0 for "-0".
        EXPECT_EQ(std::memcmp(&d, &c.value, sizeof d), 0) << d << " vs " << c.value;
        EXPECT_EQ(end - text, c.used);
        const float f = toFloat(text, &end);
        // The German locale is still in force here, so the reference read switches back to "C" for
        // its own duration.
        const float cf = [&] {
            testsupport::ScopedNumericLocale back("C");
            return std::strtof(text, nullptr);
        }();
        EXPECT_EQ(std::memcmp(&f, &cf, sizeof f), 0) << f << " vs " << cf;
    }
}

TEST(Numbers, WholeTextIsOneNumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12.5", true, 12.5}, {"-0.25", true, -0.25}, {"1e3", true, 1000.0},
        {"", false, 0},       {" 1", false, 0},       {"1 ", false, 0},
        {"1,5", false, 0},    {"1.5x", false, 0},     {"x", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects -1, so finding it afterwards proves that a refused text wrote nothing.
        double v = -1.0;
        EXPECT_EQ(wholeDouble(c.text, v), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(v, c.value) << c.text;
        else EXPECT_EQ(v, -1.0) << "left alone: " << c.text;
    }
    // Not terminated where the view ends.
    const char buffer[] = "2.50000";
    double v = 0.0;
    // The view covers "2.5" of a longer buffer. A reader that ran on to the terminator would stop
    // beyond the view's end.
    EXPECT_TRUE(wholeDouble(std::string_view(buffer, 3), v));
    EXPECT_EQ(v, 2.5);
}
