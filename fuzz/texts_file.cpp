// A texts file (.properties): read or refused with a reason, never past
// its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "platform/PropertiesTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> texts;
    std::string error;
    if (!parseProperties(text, texts, error) && error.empty()) std::abort();
    return 0;
}
