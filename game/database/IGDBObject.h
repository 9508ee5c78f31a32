#pragma once
// A record of the game database: an object description, a stats record, a
// game statistics record. Records are plain objects owned by the database,
// which deletes them; they are not reference counted.

#include <cstdint>

class IGDBObject {
public:
    // For stats records their StatsType.
    virtual const char* GetTypeName() const = 0;
    // For stats records the name of the description they were loaded for.
    virtual const char* GetName() const = 0;
    // The check value as last computed; 0 for every record but stats records.
    virtual int32_t GetCheckSum() const = 0;
    virtual ~IGDBObject() = default;
};
