/*
 * Checks conversions between FILETIME, packed DOS date and time stamps, local time and timespec.
 * The fixture fixes the time zone, so that local results do not depend on the machine, and builds
 * expected values in two ways: Utc makes a FILETIME from calendar fields and Stamp packs local
 * fields into a DOS stamp.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/win32/FileTime.h"
#include "tests/support/FixedTimeZone.h"

namespace {

// A fixed zone two hours east of UTC and without daylight saving.
class FileTimeTest : public ::testing::Test {
protected:
    // timegm reads the fields as UTC, so the fixture's zone does not shift the result.
    static FILETIME Utc(int year, int month, int day, int hour, int minute, int second) {
        tm fields = CalendarFields(year, month, day, hour, minute, second);
        return TimespecToFileTime(timespec{::timegm(&fields), 0});
    }
    // Packs the date into the high word and the time into the low word, with years counted from
    // 1980 and seconds halved. For 2024-03-15 15:45:30 the date is 44 << 9 | 3 << 5 | 15 = 0x586F
    // and the time is 15 << 11 | 45 << 5 | 15 = 0x7DAF, giving 0x586F7DAF.
    static constexpr DWORD Stamp(int year, int month, int day, int hour, int minute, int second) {
        const DWORD date = ((year - 1980) << 9) | (month << 5) | day;
        const DWORD time = (hour << 11) | (minute << 5) | (second / 2);
        return (date << 16) | time;
    }

    // A POSIX zone string gives the offset to add to local time to reach UTC, hence the minus sign
    // for a zone east of it.
    CFixedTimeZone oZone{"XST-2"};
};

TEST_F(FileTimeTest, DosStampIsLocalWithTwoSecondSteps) {
    const struct {
        FILETIME utc;
        DWORD stamp;
    } cases[] = {
        {Utc(2024, 3, 15, 13, 45, 31), Stamp(2024, 3, 15, 15, 45, 30)},  // odd second rounds down
        {Utc(1999, 12, 31, 23, 0, 0), Stamp(2000, 1, 1, 1, 0, 0)},       // local date is the next day
        {Utc(1980, 1, 1, 0, 0, 0), Stamp(1980, 1, 1, 2, 0, 0)},
        {Utc(1979, 12, 31, 21, 0, 0), 0},  // before 1980 locally: no DOS form
        {FILETIME{0, 0}, 0},               // unknown
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTimeToDosStamp(c.utc), c.stamp) << std::hex << c.stamp;
}

TEST_F(FileTimeTest, LaterStampComparesGreater) {
    // Locally this is 23:59:58 on the last day of 2020. The date fills the upper bits, so the next
    // year wins although its time of day is smaller.
    EXPECT_LT(FileTimeToDosStamp(Utc(2020, 12, 31, 21, 59, 58)),
              FileTimeToDosStamp(Utc(2021, 1, 1, 0, 0, 0)));
    EXPECT_LT(FileTimeToDosStamp(Utc(2021, 1, 1, 0, 0, 0)), FileTimeToDosStamp(Utc(2021, 1, 1, 0, 0, 2)));
}

TEST_F(FileTimeTest, DosDateTimeAndLocalTimeRoundTrip) {
    const DWORD stamp = Stamp(2010, 7, 4, 9, 30, 10);
    FILETIME local;
    FILETIME utc;
    // The halves are passed date first: the high word of the stamp, then the low one.
    ASSERT_TRUE(DosDateTimeToFileTime(static_cast<WORD>(stamp >> 16), static_cast<WORD>(stamp), &local));
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    const FILETIME expected = Utc(2010, 7, 4, 7, 30, 10);
    EXPECT_EQ(utc.dwLowDateTime, expected.dwLowDateTime);
    EXPECT_EQ(utc.dwHighDateTime, expected.dwHighDateTime);
    EXPECT_EQ(FileTimeToDosStamp(utc), stamp);
}

TEST_F(FileTimeTest, DosDateTimeRefusesFieldsOutOfRange) {
    FILETIME out;
    // 30 << 9 stands for 2010, so the year is valid and each of the first four calls fails on a
    // single field, the last of them on hour 24.
    EXPECT_FALSE(DosDateTimeToFileTime((30 << 9) | (0 << 5) | 1, 0, &out));   // month 0
    EXPECT_FALSE(DosDateTimeToFileTime((30 << 9) | (13 << 5) | 1, 0, &out));  // month 13
    EXPECT_FALSE(DosDateTimeToFileTime((30 << 9) | (1 << 5) | 0, 0, &out));   // day 0
    EXPECT_FALSE(DosDateTimeToFileTime((30 << 9) | (1 << 5) | 1, 24 << 11, &out));
    EXPECT_FALSE(DosDateTimeToFileTime((30 << 9) | (1 << 5) | 1, 0, nullptr));
}

TEST_F(FileTimeTest, TimespecConversionKeepsTicks) {
    // FILETIME counts steps of 100 ns. 123456700 ns is exactly 1234567 steps, so nothing is lost
    // on the way back.
    const timespec time{1700000000, 123456700};
    const timespec back = FileTimeToTimespec(TimespecToFileTime(time));
    EXPECT_EQ(back.tv_sec, time.tv_sec);
    EXPECT_EQ(back.tv_nsec, time.tv_nsec);
    // A time before 1970 with a fraction must round its seconds downward; rounding toward zero
    // would give -86399.
    const timespec before1970{-86400, 500};
    EXPECT_EQ(FileTimeToTimespec(TimespecToFileTime(before1970)).tv_sec, -86400);
}

}  // namespace
