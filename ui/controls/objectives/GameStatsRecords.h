#pragma once
// The mission and medal descriptions of the program's game database
// (singleton 1), which the mission screens show. The records belong to the
// program: this module reads their fields through the headers the database
// publishes and takes a record as the class of the kind it asked for, since
// the database makes and keeps its records by kind. A run-time check
// could not serve: the program keeps the records' type information to
// itself, and a module cannot link it.

struct SMedalStats;
struct SMissionStats;

// The database's own record, valid until the database loads again; null
// when there is no database or no record of that name.
const SMissionStats* FindMissionStats(const char* name);
const SMedalStats* FindMedalStats(const char* name);
