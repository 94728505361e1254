#pragma once
#include <array>
#include <string_view>

namespace engine {

// Names of an enumeration's values, for scene files (enums are written by name).
// Specialise through ENGINE_ENUM_NAMES(Type, "First", "Second", ...) for enums whose values are 0, 1, 2...
template <class E> struct EnumNames { static constexpr bool defined = false; };

} // namespace engine

#define ENGINE_ENUM_NAMES(E, ...)                                                                            \
    template <> struct engine::EnumNames<E> {                                                                \
        static constexpr bool defined = true;                                                                \
        static constexpr std::string_view names[] = {__VA_ARGS__};                                           \
        static constexpr int count = static_cast<int>(sizeof(names) / sizeof(names[0]));                     \
    }
