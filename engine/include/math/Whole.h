// Whole numbers from any number, and integer sums that cannot overflow.
//
// Engine code that turns a float or double into an integer, where the number
// may come from a script (a coordinate, a size, a speed, a time), goes through
// toWhole and its floor and round forms: the value is truncated (or floored,
// or rounded half away from zero) and then saturated at the target's range,
// so +inf and huge numbers give the largest value, -inf and huge negative
// numbers the smallest (0 for an unsigned target), and NaN gives the value the
// caller names (0 unless it names another). A plain cast of such a number is
// undefined behaviour once it falls outside the target's range.
//
// saturatingAdd and saturatingSub do the same for integer sums: a result past
// the type's range becomes the nearest end of the range.
#pragma once
#include <cmath>
#include <limits>
#include <type_traits>

namespace cc {

template <typename T>
T toWhole(double v, T nanValue = T(0)) {
    static_assert(std::is_integral<T>::value, "toWhole gives an integer type");
    using Limits = std::numeric_limits<T>;
    if (std::isnan(v)) return nanValue;
    // Both ends are powers of two (or 0), exact as doubles; the largest value
    // may round up to one past itself, which the >= still catches.
    if (v <= static_cast<double>(Limits::min())) return Limits::min();
    if (v >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<T>(v);
}

template <typename T>
T floorToWhole(double v, T nanValue = T(0)) {
    return toWhole<T>(std::floor(v), nanValue);
}

template <typename T>
T roundToWhole(double v, T nanValue = T(0)) {
    return toWhole<T>(std::round(v), nanValue);
}

template <typename T>
T saturatingAdd(T a, T b) {
    static_assert(std::is_integral<T>::value, "saturatingAdd adds integers");
    T sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > T(0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <typename T>
T saturatingSub(T a, T b) {
    static_assert(std::is_integral<T>::value, "saturatingSub subtracts integers");
    T difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < T(0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace cc
