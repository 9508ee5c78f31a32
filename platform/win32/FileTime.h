#pragma once
// File times: FILETIME counts 100-nanosecond intervals since 1601-01-01; a
// "local" file time is the same count shifted into the local time zone, and a
// DOS date-time is the packed local form with 2-second steps (years 1980 to
// 2107). Kept: the conversions' meaning and their failure on out-of-range
// times. Dropped: Windows applies the current daylight-saving bias to every
// date; here each date gets the bias in force at that date, as the C library
// computes it.

#include <ctime>

#include "platform/win32/Types.h"

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime);

// FALSE when the time lies outside 1980 to 2107.
BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime);
// FALSE when a field is out of range (month 0 or 13, day 0, hour 24, ...).
BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, FILETIME* fileTime);

// The stamp of file-information records: the local DOS date in the high 16
// bits and the DOS time in the low 16, so that a later time compares greater.
// 0 when the time is unknown (its low half is 0, as a file system that keeps
// no such time reports it) or cannot be written as a DOS date-time.
DWORD FileTimeToDosStamp(const FILETIME& fileTime);

// Between POSIX times and file times (UTC both).
FILETIME TimespecToFileTime(const timespec& time);
timespec FileTimeToTimespec(const FILETIME& fileTime);
