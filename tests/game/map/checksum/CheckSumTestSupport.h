#pragma once
// What the map checksum reads besides the map, for its tests and the replay
// tests: a data folder of the tests' own as the main data storage, and a game
// database that knows a few objects by name, each with a check value of the
// test's choosing.

#include <map>
#include <memory>
#include <string>

#include "base/KavioBinding.h"
#include "game/database/GDBObjectDesc.h"
#include "game/database/IObjectsDB.h"
#include "game/database/stats/CommonRPGStats.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "tests/support/NullObjectsDB.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

// A record whose check value is set by the test.
struct SCheckedRecord : SCommonRPGStats {
    explicit SCheckedRecord(int32_t value) : SCommonRPGStats("Test"), nValue(value) { UpdateCheckSum(); }
    int32_t CalcCheckSum() const override { return nValue; }

private:
    int32_t nValue;
};

// Objects by name: a description and, unless told otherwise, a record.
class CCheckedObjects : public CNullObjectsDB {
public:
    // A description of the name whose record has the check value.
    void Add(const std::string& name, int32_t checkSum) {
        mDescs[name].name = name;
        mRecords[name] = std::make_unique<SCheckedRecord>(checkSum);
    }
    // A description of a kind without records.
    void AddWithoutRecord(const std::string& name) {
        mDescs[name].name = name;
        mRecords.erase(name);
    }

    const SGDBObjectDesc* GetDesc(const char* name) override {
        const auto found = mDescs.find(name);
        return found != mDescs.end() ? &found->second : nullptr;
    }
    int GetNumDescs() override { return static_cast<int>(mDescs.size()); }
    const SCommonRPGStats* GetRPGStats(const SGDBObjectDesc* desc) override {
        const auto found = mRecords.find(desc->name);
        return found != mRecords.end() ? found->second.get() : nullptr;
    }

private:
    std::map<std::string, SGDBObjectDesc> mDescs;
    std::map<std::string, std::unique_ptr<SCheckedRecord>> mRecords;
};

// A temporary data folder as the main data storage and the objects as the
// game database, both for the object's life.
class CCheckSumData {
public:
    CCheckSumData()
        : pObjects(new CCheckedObjects),
          oStorageSlot(SINGLETON_MAIN_STORAGE,
                       GetKavioBinding().pSLS->CreateStorage((oFolder.Windows() + "\\").c_str(), 0,
                                                             STORAGE_TYPE_FOLDER)),
          oDatabaseSlot(SINGLETON_OBJECTS_DB, pObjects) {}

    // `relative` in the data folder, its folders made.
    void Write(const std::string& relative, const std::string& contents) const {
        oFolder.Write(relative, contents);
    }
    const CTempFolder& Folder() const { return oFolder; }

    CRefPtr<CCheckedObjects> pObjects;

private:
    CTempFolder oFolder;
    CRegistrySlot oStorageSlot;
    CRegistrySlot oDatabaseSlot;
};
