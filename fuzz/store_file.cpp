// The saved-data file: any bytes either parse or are refused with a reason,
// and what parses writes back to the same values. Salvage reads whatever
// entries survive in a damaged file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::KeyValueStore::Values values;
    std::string reason;
    if (engine::KeyValueStore::parse(text, values, &reason)) {
        engine::KeyValueStore::Values again;
        if (!engine::KeyValueStore::parse(engine::KeyValueStore::serialize(values), again)) std::abort();
        if (engine::KeyValueStore::serialize(again) != engine::KeyValueStore::serialize(values)) std::abort();
    } else if (reason.empty()) {
        std::abort();  // a refusal always says why
    }
    engine::KeyValueStore::salvage(text);
    return 0;
}
