// The shared setter: a missing record or a refused value answers
// BCE_INVALID_PARAMETER and keeps the stored value; the path reaches fields
// of nested records.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "SetChecked.h"

namespace {

// The default of 7 lies within the tested range but is no test value, so finding it again proves
// that nothing was stored.
struct Inner {
    int level = 7;
};

struct Record {
    int mode = 1;
    double dpi = 300.0;
    Inner inner;
};

TEST(SetChecked, StoresWhatItsCheckAcceptsAndKeepsTheRest)
{
    struct Case {
        int value;
        BCRESULT expected;
        int stored;
    };
    // The range 1 to 40 includes both ends, and -1 is accepted beside it. Zero lies between the
    // two and is refused.
    const Case cases[] = {
        {-1, BCE_OK, -1}, {0, BCE_INVALID_PARAMETER, 7},  {1, BCE_OK, 1},
        {40, BCE_OK, 40}, {41, BCE_INVALID_PARAMETER, 7}, {INT_MIN, BCE_INVALID_PARAMETER, 7},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps one stored value from hiding a later refusal.
        Record r;
        EXPECT_EQ(SetChecked(&r, c.value, InRangeOrAuto(1, 40), &Record::inner, &Inner::level), c.expected) << c.value;
        EXPECT_EQ(r.inner.level, c.stored) << c.value;
        EXPECT_EQ(r.mode, 1) << "no other field is touched";
    }
}

TEST(SetChecked, RefusesAMissingRecordAndANaN)
{
    // The cast gives the template its record type, which a bare nullptr could not.
    EXPECT_EQ(SetChecked(static_cast<Record*>(nullptr), 2, AnyValue, &Record::mode), BCE_INVALID_PARAMETER);

    Record r;
    // NaN compares false with both bounds, so a check that only looked for values outside them
    // would accept it.
    EXPECT_EQ(SetChecked(&r, std::nan(""), InRange(1.0, 1000.0), &Record::dpi), BCE_INVALID_PARAMETER);
    EXPECT_EQ(r.dpi, 300.0);
    EXPECT_EQ(SetChecked(&r, 1000.0, InRange(1.0, 1000.0), &Record::dpi), BCE_OK);
    EXPECT_EQ(r.dpi, 1000.0);
    EXPECT_EQ(SetChecked(&r, INT_MAX, AnyValue, &Record::mode), BCE_OK);
    EXPECT_EQ(r.mode, INT_MAX);
}

}  // namespace
