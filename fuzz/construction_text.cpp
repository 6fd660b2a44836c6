// A saved construction: reading never fails, whatever the text; the strict
// check used by the tools accepts only what reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/ConstructionStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<SavedBeam> beams = readConstruction(text);
    std::string error;
    if (!validateConstruction(text, error) && error.empty()) std::abort();  // a refusal says why
    (void)beams;
    return 0;
}
