// std::bit_cast where the standard library has it, a copy of the bytes where it does not (the
// browser build's library).
#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

namespace engine {

// The bits of `from` read as a To of the same size.
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
#endif
}

}  // namespace engine
