#include "engine/numbers.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace engine::numbers {

namespace {

// Made once and kept for the life of the process.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Puts the "C" numbers in place for this thread while it lives.
class CNumbers {
public:
    CNumbers() {
        if (locale_t c = cLocale()) old_ = uselocale(c);
    }
    ~CNumbers() {
        if (old_) uselocale(old_);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t old_ = static_cast<locale_t>(nullptr);
};

} // namespace

double toDouble(const char* text, char** end) {
    CNumbers c;
    return std::strtod(text, end);
}

float toFloat(const char* text, char** end) {
    CNumbers c;
    return std::strtof(text, end);
}

bool wholeDouble(std::string_view text, double& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    const std::string copy(text);  // strtod needs the terminator
    char* end = nullptr;
    const double v = toDouble(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    value = v;
    return true;
}

bool wholeDecimal(std::string_view text, long& value) {
    long v = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, v, 10);
    if (text.empty() || ec != std::errc() || end != last) return false;
    value = v;
    return true;
}

std::string shortestText(double value) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
#else
    // A standard library without to_chars for doubles (the browser
    // build's): the fewest significant digits that read back the same.
    const locale_t previous = uselocale(cLocale());
    std::string text;
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value || digits == 17) {
            text = buf;
            break;
        }
    }
    uselocale(previous);
    return text;
#endif
}

} // namespace engine::numbers
