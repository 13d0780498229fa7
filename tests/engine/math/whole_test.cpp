/*
 * Checks converting doubles to several integer types by truncating, flooring or rounding, and
 * saturating sums and differences. expectCases runs each value through all three conversions under
 * a trace naming the type and value. The expectations show rounding half away from zero, clamping
 * to the type's range, and NaN giving 0 unless the caller names another value.
 */
#include "math/Whole.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

using namespace cc;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

template <typename T>
struct WholeCase {
    // One input with the expected truncated, floored and rounded results.
    double value;
    T truncated, floored, rounded;
};

template <typename T>
void expectCases(const char* type, std::initializer_list<WholeCase<T>> cases) {
    for (const WholeCase<T>& c : cases) {
        SCOPED_TRACE(testing::Message() << type << " of " << c.value);
        EXPECT_EQ(c.truncated, toWhole<T>(c.value));
        EXPECT_EQ(c.floored, floorToWhole<T>(c.value));
        EXPECT_EQ(c.rounded, roundToWhole<T>(c.value));
    }
}

}  // namespace

TEST(EngineWhole, NumbersTruncateFloorOrRoundAndSaturateAtTheTypesRange) {
    const int imax = INT_MAX, imin = INT_MIN;
    // -0.4 truncates to 0 but floors to -1; -2147483648.5 floors and rounds to -2147483649, which
    // clamps to INT_MIN.
    expectCases<int>("int", {
                                {0.0, 0, 0, 0},
                                {2.5, 2, 2, 3},
                                {-2.5, -2, -3, -3},
                                {-0.4, 0, -1, 0},
                                {2147483646.7, imax - 1, imax - 1, imax},
                                {2147483647.0, imax, imax, imax},
                                {2147483648.0, imax, imax, imax},
                                {-2147483648.0, imin, imin, imin},
                                {-2147483648.5, imin, imin, imin},
                                {-2147483649.0, imin, imin, imin},
                                {1e30, imax, imax, imax},
                                {-9223372036854775808.0, imin, imin, imin},
                                {kInf, imax, imax, imax},
                                {-kInf, imin, imin, imin},
                                {kNaN, 0, 0, 0},
                            });
    const unsigned umax = UINT_MAX;
    // Negative inputs clamp to 0; 4294967294.6 rounds up to exactly UINT_MAX.
    expectCases<unsigned>("unsigned", {
                                          {-0.5, 0u, 0u, 0u},
                                          {-1.0, 0u, 0u, 0u},
                                          {-kInf, 0u, 0u, 0u},
                                          {4294967295.0, umax, umax, umax},
                                          {4294967296.0, umax, umax, umax},
                                          {4294967294.6, umax - 1, umax - 1, umax},
                                          {kInf, umax, umax, umax},
                                          {kNaN, 0u, 0u, 0u},
                                      });
    const long long lmax = LLONG_MAX, lmin = LLONG_MIN;
    // 9223372036854775808.0 is 2^63, one past LLONG_MAX, so it clamps; 9223372036854774784.0 is
    // 2^63 - 1024, the largest double below it, and converts exactly.
    expectCases<long long>("long long", {
                                            {9223372036854775808.0, lmax, lmax, lmax},
                                            {9223372036854774784.0, 9223372036854774784LL, 9223372036854774784LL,
                                             9223372036854774784LL},
                                            {-9223372036854775808.0, lmin, lmin, lmin},
                                            {-1e300, lmin, lmin, lmin},
                                            {kNaN, 0, 0, 0},
                                        });
    // 255.6 rounds to 256, which clamps to 255; 127.5 rounds up to 128.
    expectCases<uint8_t>("byte", {
                                     {255.4, 255, 255, 255},
                                     {255.6, 255, 255, 255},
                                     {300.0, 255, 255, 255},
                                     {-3.0, 0, 0, 0},
                                     {127.5, 127, 127, 128},
                                 });
}

TEST(EngineWhole, NaNGivesTheValueTheCallerNames) {
    EXPECT_EQ(-1, toWhole<int>(kNaN, -1));
    EXPECT_EQ(7u, floorToWhole<unsigned>(kNaN, 7u));
    EXPECT_EQ(LLONG_MIN, roundToWhole<long long>(kNaN, LLONG_MIN));
    // The named value stands only for NaN; 3.9 still truncates to 3.
    EXPECT_EQ(3, toWhole<int>(3.9, -1));
}

TEST(EngineWhole, SumsSaturateAtTheTypesRange) {
    struct Case {
        int a, b, sum, difference;
    };
    // 0 - INT_MIN overflows and clamps to INT_MAX, while -1 - INT_MIN equals INT_MAX exactly; -2 -
    // INT_MAX = -2147483649 clamps to INT_MIN.
    const Case cases[] = {
        {1, 2, 3, -1},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {INT_MIN, INT_MIN, INT_MIN, 0},
        {0, INT_MIN, INT_MIN, INT_MAX},
        {-1, INT_MIN, INT_MIN, INT_MAX},
        {-2, INT_MAX, INT_MAX - 2, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(c.sum, saturatingAdd(c.a, c.b));
        EXPECT_EQ(c.difference, saturatingSub(c.a, c.b));
    }
    // Unsigned 3 - 5 clamps to 0 instead of wrapping.
    EXPECT_EQ(0u, saturatingSub(3u, 5u));
    EXPECT_EQ(UINT_MAX, saturatingAdd(UINT_MAX - 1, 5u));
    EXPECT_EQ(LLONG_MIN, saturatingSub(LLONG_MIN, 1LL));
}
