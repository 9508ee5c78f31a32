/*
 * Converts between file times, Unix times and packed DOS dates by way of one signed count of
 * 100-nanosecond ticks since 1601. The calendar conversions take whole seconds from that count for
 * the C library, and those that yield a file time rebuild it in StoreSeconds. FileTimeToDosStamp
 * chains two of them, local time first and DOS packing second.
 */
#include "platform/win32/FileTime.h"

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000;

int64_t ToTicks(const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FromTicks(int64_t ticks) {
    const uint64_t value = static_cast<uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// Seconds since 1970 of a file time, and the ticks below the second.
time_t ToSeconds(int64_t ticks) { return static_cast<time_t>((ticks - kUnixEpochTicks) / kTicksPerSecond); }
// Quotient and remainder both round toward zero, so before 1970 the remainder is negative and the
// two still add up: -15000000 ticks from 1970 are -1 second and -5000000 ticks.
int64_t SubSecondTicks(int64_t ticks) { return (ticks - kUnixEpochTicks) % kTicksPerSecond; }

// The file time `seconds` away from 1970, keeping the sub-second ticks.
BOOL StoreSeconds(time_t seconds, int64_t subSecond, FILETIME* out) {
    const int64_t ticks = static_cast<int64_t>(seconds) * kTicksPerSecond + kUnixEpochTicks + subSecond;
    // A time before 1601 is refused, with `out` left as it was.
    if (ticks < 0)
        return FALSE;
    *out = FromTicks(ticks);
    return TRUE;
}

}  // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime) {
    if (fileTime == nullptr || localFileTime == nullptr)
        return FALSE;
    const int64_t ticks = ToTicks(*fileTime);
    const time_t seconds = ToSeconds(ticks);
    tm local;
    if (::localtime_r(&seconds, &local) == nullptr)
        return FALSE;
    // tm_gmtoff is the offset in force at that moment, daylight saving included: two hours east of
    // UTC adds 7200.
    return StoreSeconds(seconds + local.tm_gmtoff, SubSecondTicks(ticks), localFileTime);
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime) {
    if (localFileTime == nullptr || fileTime == nullptr)
        return FALSE;
    const int64_t ticks = ToTicks(*localFileTime);
    const time_t localSeconds = ToSeconds(ticks);
    tm fields;
    // gmtime_r only splits the local count into wall-clock fields, shifting nothing; mktime then
    // reads them in the local zone.
    if (::gmtime_r(&localSeconds, &fields) == nullptr)
        return FALSE;
    // Lets the zone's rules decide whether daylight saving applied at that time.
    fields.tm_isdst = -1;
    const time_t seconds = ::mktime(&fields);
    if (seconds == static_cast<time_t>(-1))
        return FALSE;
    return StoreSeconds(seconds, SubSecondTicks(ticks), fileTime);
}

BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime) {
    if (fileTime == nullptr || fatDate == nullptr || fatTime == nullptr)
        return FALSE;
    const time_t seconds = ToSeconds(ToTicks(*fileTime));
    tm fields;
    if (::gmtime_r(&seconds, &fields) == nullptr)
        return FALSE;
    const int year = fields.tm_year + 1900;
    // The year has seven bits counted from 1980, so 2107 is the last. 2024-03-15 13:45:31 packs to
    // 0x586F and 0x6DAF; seconds are halved, so the odd one is lost.
    if (year < 1980 || year > 2107)
        return FALSE;
    *fatDate = static_cast<WORD>(((year - 1980) << 9) | ((fields.tm_mon + 1) << 5) | fields.tm_mday);
    *fatTime = static_cast<WORD>((fields.tm_hour << 11) | (fields.tm_min << 5) | (fields.tm_sec / 2));
    return TRUE;
}

BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, FILETIME* fileTime) {
    if (fileTime == nullptr)
        return FALSE;
    tm fields{};
    fields.tm_year = (fatDate >> 9) + 80;
    fields.tm_mon = ((fatDate >> 5) & 0xF) - 1;
    fields.tm_mday = fatDate & 0x1F;
    fields.tm_hour = fatTime >> 11;
    fields.tm_min = (fatTime >> 5) & 0x3F;
    fields.tm_sec = (fatTime & 0x1F) * 2;
    // The bit fields hold more than a calendar does: month 0 arrives here as -1, and a seconds
    // field of 31 as 62.
    if (fields.tm_mon < 0 || fields.tm_mon > 11 || fields.tm_mday == 0 || fields.tm_hour > 23 ||
        fields.tm_min > 59 || fields.tm_sec > 59)
        return FALSE;
    return StoreSeconds(::timegm(&fields), 0, fileTime);
}

DWORD FileTimeToDosStamp(const FILETIME& fileTime) {
    if (fileTime.dwLowDateTime == 0)
        return 0;
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    if (!FileTimeToLocalFileTime(&fileTime, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        return 0;
    // With the date in the high half, a later local time never gives a smaller stamp.
    return (static_cast<DWORD>(date) << 16) | time;
}

FILETIME TimespecToFileTime(const timespec& time) {
    return FromTicks(static_cast<int64_t>(time.tv_sec) * kTicksPerSecond + kUnixEpochTicks +
                     time.tv_nsec / 100);
}

timespec FileTimeToTimespec(const FILETIME& fileTime) {
    const int64_t ticks = ToTicks(fileTime) - kUnixEpochTicks;
    int64_t seconds = ticks / kTicksPerSecond;
    int64_t rest = ticks % kTicksPerSecond;
    // A timespec's nanoseconds must not be negative, so a second is borrowed: -15000000 ticks
    // become -2 seconds and 500000000 nanoseconds.
    if (rest < 0) {
        seconds -= 1;
        rest += kTicksPerSecond;
    }
    return timespec{static_cast<time_t>(seconds), static_cast<long>(rest * 100)};
}
