#pragma once

#include <cstdint>
#include <cstring>

namespace floatmath {

// A float's or an integer's bits as the other (std::bit_cast, which the
// browser build's library lacks).
template <class To, class From>
To bitsAs(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace floatmath
