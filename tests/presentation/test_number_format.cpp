// The one formatter of figures, in each notation.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "presentation/NumberFormat.h"

using NumberFormat::Format;
using NumberFormat::Notation;

namespace {

// One value with the exact text it must give in each notation. The strings are compared whole, so
// a wrong separator fails just like a wrong digit.
struct Case {
    int64_t value;
    const char* plain;
    const char* shortForm;
    const char* korean;
};

// Short keeps three significant digits: 12345 is 12.345 thousand, written 12.3K. Korean splits the
// number into groups of four digits and writes at most the two highest, leaving out a group that
// is zero. So 345670000 becomes 3억 and 4567만, and its last four zeros vanish. Groups are joined by
// the no-break space U+00A0, not a plain space. INT64_MIN is in the table because its magnitude
// does not fit an int64_t, so a plain negation would overflow.
constexpr Case kCases[] = {
    {0, "0", "0", "0"},
    {7, "7", "7", "7"},
    {999, "999", "999", "999"},
    {1000, "1000", "1.00K", "1000"},
    {1234, "1234", "1.23K", "1234"},
    {1235, "1235", "1.24K", "1235"},  // half rounds up
    {9999, "9999", "10.0K", "9999"},  // rounds into the next digit
    {10000, "10000", "10.0K", "1만"},
    {12345, "12345", "12.3K", "1만\u00A02345"},
    {100001, "100001", "100K", "10만\u00A01"},
    {999499, "999499", "999K", "99만\u00A09499"},
    {999500, "999500", "1.00M", "99만\u00A09500"},  // 999.5K would show as 1000K without the carry
    {999950, "999950", "1.00M", "99만\u00A09950"},  // 999.95K rounds into the next unit
    {45600000, "45600000", "45.6M", "4560만"},
    {345670000, "345670000", "346M", "3억\u00A04567만"},
    {300000001, "300000001", "300M", "3억"},  // the lower groups are dropped, never rounded up
    {999999999, "999999999", "1.00B", "9억\u00A09999만"},
    {7890000000LL, "7890000000", "7.89B", "78억\u00A09000만"},
    {INT32_MAX, "2147483647", "2.15B", "21억\u00A04748만"},
    {-1, "-1", "-1", "-1"},
    {-1234, "-1234", "-1.23K", "-1234"},
    {-12345, "-12345", "-12.3K", "-1만\u00A02345"},
    {INT32_MIN, "-2147483648", "-2.15B", "-21억\u00A04748만"},
    {999499999999LL, "999499999999", "999B", "9994억\u00A09999만"},
    {999500000000LL, "999500000000", "1.00e12", "9995억"},
    {1230000000000000LL, "1230000000000000", "1.23e15", "1230조"},
    {INT64_MAX, "9223372036854775807", "9.22e18", "922경\u00A03372조"},
    {INT64_MIN, "-9223372036854775808", "-9.22e18", "-922경\u00A03372조"},
};

}  // namespace

TEST(NumberFormat, EachNotationWritesTheTableOfCases) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Format(c.value, Notation::Plain), c.plain) << c.value;
        EXPECT_EQ(Format(c.value, Notation::Short), c.shortForm) << c.value;
        EXPECT_EQ(Format(c.value, Notation::Korean), c.korean) << c.value;
    }
}

// The notation in use is shared state that outlives this test. The last loop leaves it at Plain,
// which is also where it starts.
TEST(NumberFormat, TheNotationInUseIsPlainUntilSetAndFallsBackOnUnknownNumbers) {
    NumberFormat::SetCurrent(0);
    EXPECT_EQ(Format(12345), "12345");
    NumberFormat::SetCurrent(1);
    EXPECT_EQ(Format(12345), "12.3K");
    NumberFormat::SetCurrent(2);
    EXPECT_EQ(Format(12345), "1만\u00A02345");
    // Korean is still set when -1 arrives, so the first pass shows that a bad number switches to
    // Plain instead of keeping the notation before it.
    for (int bad : {-1, 3, 99}) {
        NumberFormat::SetCurrent(bad);
        EXPECT_EQ(NumberFormat::Current(), Notation::Plain) << bad;
    }
}
