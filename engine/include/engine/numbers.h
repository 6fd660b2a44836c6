#pragma once
// Reading numbers from text whatever the process's locale is. The JVM and
// other libraries may switch LC_NUMERIC to the player's locale, where ","
// is the decimal point; our files always use ".". These read exactly as
// strtod and strtof read in the "C" locale (same syntax, same bits), on
// glibc and on musl alike. Thread-safe: the locale is switched for the
// calling thread only.

#include <string>
#include <string_view>

namespace engine::numbers {

// As std::strtod / std::strtof in the "C" locale: leading blanks skipped,
// as much read as forms a number, `end` (may be null) set past it.
double toDouble(const char* text, char** end = nullptr);
float toFloat(const char* text, char** end = nullptr);

// The whole text is one number, with no blanks around it.
bool wholeDouble(std::string_view text, double& value);

// The whole text is a decimal integer: digits, with an optional leading
// "-", nothing else ("0x5", "+5", " 5" and "5.0" are not), that fits.
bool wholeDecimal(std::string_view text, long& value);

// The shortest text that reads back as exactly `value` (not NaN), with "."
// as the decimal point.
std::string shortestText(double value);

} // namespace engine::numbers
