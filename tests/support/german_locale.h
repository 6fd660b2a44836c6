#pragma once
// A German locale of the test's own: this machine need not have one
// installed. localedef builds it into a folder, and LOCPATH points the C
// library there.

#include <clocale>
#include <cstdlib>
#include <string>

namespace testsupport {

inline const char* const kGermanLocale = "de_DE.UTF-8";

// Builds the locale under `folder` and sets LOCPATH to it. Returns "" when
// the locale is usable, else why it is not (the caller skips with that).
inline std::string makeGermanLocale(const std::string& folder) {
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/" + kGermanLocale + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ::setenv("LOCPATH", folder.c_str(), 1);
    // Tried with setlocale: glibc's newlocale keeps a copy of LOCPATH for good.
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    const std::string before = current ? current : "C";
    const bool usable = std::setlocale(LC_NUMERIC, kGermanLocale) != nullptr;
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!usable) {
        return "localedef could not build a German locale (exit status " + std::to_string(status) +
               "; it needs the locales package's de_DE source)";
    }
    return "";
}

// Switches the numbers of the whole process to a locale for one scope.
class ScopedNumericLocale {
public:
    explicit ScopedNumericLocale(const char* name) {
        if (const char* old = std::setlocale(LC_NUMERIC, nullptr)) old_ = old;
        ok_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, old_.c_str()); }
    ScopedNumericLocale(const ScopedNumericLocale&) = delete;
    ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;
    bool ok() const { return ok_; }

private:
    std::string old_ = "C";
    bool ok_ = false;
};

} // namespace testsupport
