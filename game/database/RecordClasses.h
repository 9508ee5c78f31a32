#pragma once
// Which stats record a lookup makes, and from which file: for an object
// description by its game and visual type, for a weapon or acknowledgement
// set by its kind. Inside the file's root "base" the record is the element
// named by its class.

#include <cstdint>
#include <span>

struct SCommonRPGStats;

using RecordCreator = SCommonRPGStats* (*)();

// The creator of records of the class T.
template <class T>
SCommonRPGStats* CreateRecord() {
    return new T;
}

struct SRecordClass {
    // Null: the kind has no record.
    RecordCreator pfnCreate;
    // Appended to the description's path.
    const char* pszSuffix;
    const char* pszElement;
};

// The class of a description's record.
const SRecordClass& FindRecordClass(int32_t gameType, int32_t visualType);

// A record kind of GetRPGStatsByKind; its file is the prefix, the name and ".xml".
struct SRecordKind {
    int nKind;  // RPG_STATS_KIND
    const char* pszPrefix;
    RecordCreator pfnCreate;
};

// The kinds the database makes.
std::span<const SRecordKind> StandardRecordKinds();
