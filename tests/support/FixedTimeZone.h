#pragma once
// Local time under a zone of the test's choosing, written as a POSIX rule so
// that no time-zone database is needed, for tests of DOS stamps and other
// local times; the zone the process had comes back at the end.

#include <cstdlib>
#include <ctime>
#include <string>

class CFixedTimeZone {
public:
    explicit CFixedTimeZone(const char* rule) {
        const char* old = std::getenv("TZ");
        bHadZone = old != nullptr;
        if (bHadZone)
            sOldZone = old;
        ::setenv("TZ", rule, 1);
        ::tzset();
    }
    ~CFixedTimeZone() {
        if (bHadZone)
            ::setenv("TZ", sOldZone.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    CFixedTimeZone(const CFixedTimeZone&) = delete;
    CFixedTimeZone& operator=(const CFixedTimeZone&) = delete;

private:
    bool bHadZone = false;
    std::string sOldZone;
};

// The calendar fields of a date and time; daylight saving left to mktime.
inline tm CalendarFields(int year, int month, int day, int hour, int minute, int second) {
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return fields;
}
