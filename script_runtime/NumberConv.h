// Checked conversions of Lua numbers to C++ integers. Every integer read from a
// script goes through these: NaN and infinities give 0, values are truncated
// toward zero, and out-of-range values keep the low bits of the target width,
// except signed int parameters (luaconv_saturated_int32).
// Floats come from luaconv_to_float. Nothing here is undefined behaviour.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

inline int64_t luaconv_checked_int64(double d) {
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    if (t >= -9223372036854775808.0 && t < 9223372036854775808.0) return static_cast<int64_t>(t);
    // Beyond 64 bits: keep the low 64 bits of the integer value.
    double low = std::fmod(t, 18446744073709551616.0);  // in (-2^64, 2^64)
    if (low < 0) low += 18446744073709551616.0;
    uint64_t u = low >= 9223372036854775808.0 ? static_cast<uint64_t>(low - 9223372036854775808.0) + (uint64_t(1) << 63)
                                              : static_cast<uint64_t>(low);
    return static_cast<int64_t>(u);
}

inline uint32_t luaconv_checked_uint32(double d) {
    return static_cast<uint32_t>(static_cast<uint64_t>(luaconv_checked_int64(d)));
}

inline int32_t luaconv_checked_int32(double d) { return static_cast<int32_t>(luaconv_checked_uint32(d)); }

// The value of a signed int parameter (luaconv_read_int32 and the readers
// that share its rule). Numbers from -2^31 up to below 2^32 are truncated and
// keep their low 32 bits, so 0xFFFFFFFF is -1 as masks are written; numbers
// beyond that range, infinities included, become the nearest end of the int
// range, so a huge level or count stays huge instead of wrapping to a small
// one. NaN gives 0 here; the readers refuse it before asking.
inline int32_t luaconv_saturated_int32(double d) {
    if (std::isnan(d)) return 0;
    if (d <= -2147483649.0) return std::numeric_limits<int32_t>::min();  // truncates below -2^31
    if (d >= 4294967296.0) return std::numeric_limits<int32_t>::max();
    return luaconv_checked_int32(d);
}

inline uint16_t luaconv_checked_uint16(double d) { return static_cast<uint16_t>(luaconv_checked_uint32(d)); }

inline uint8_t luaconv_checked_uint8(double d) { return static_cast<uint8_t>(luaconv_checked_uint32(d)); }

// Double to float: values beyond the float range become infinities; NaN stays
// NaN (with its sign).
inline float luaconv_to_float(double d) {
    if (d > static_cast<double>(FLT_MAX)) return std::numeric_limits<float>::infinity();
    if (d < -static_cast<double>(FLT_MAX)) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}
