#pragma once
// The classes a module's factory registers, for the saved-forms targets,
// whose input's first byte chooses the class to read and whose rest is a
// structure-saver stream holding the chosen object in chunk 1.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "base/ObjectFactory.h"
#include "base/StringFormat.h"
#include "fuzz/FuzzSupport.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"
#include "tests/support/SaverTestSupport.h"

// The export of the one module whose code the program links.
DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

// Every identifier the factory registers, in ascending order, so that a
// seed's first byte keeps naming its class whatever the order of the
// factory's table; a class added to the module joins by being registered.
inline std::vector<int> SortedClassIDs(IObjectFactory* factory) {
    std::vector<SObjectTypeEntry> entries(static_cast<size_t>(factory->GetNumTypes()));
    factory->GetTypes(entries.data(), static_cast<int>(entries.size()));
    std::vector<int> sorted;
    for (const SObjectTypeEntry& entry : entries)
        sorted.push_back(entry.nTypeID);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The class an input's first byte chooses.
inline int ChosenClass(const std::vector<int>& ids, uint8_t choice) { return ids[choice % ids.size()]; }

// The linked module's identifiers, sorted once per process.
inline const std::vector<int>& ModuleClassIDs() {
    static const std::vector<int> ids = SortedClassIDs(GetModuleDescriptor()->Factory);
    return ids;
}

inline int ChosenModuleClass(uint8_t choice) { return ChosenClass(ModuleClassIDs(), choice); }

// The common factory with the linked module's classes in it, once per
// process, as a saved game finds them when it re-creates the objects of its
// table.
inline IObjectFactory* CommonFactoryWithModule() {
    static IObjectFactory* const common = [] {
        ISaveLoadSystem* system = GetKavioBinding().pSLS;
        system->AddFactory(GetModuleDescriptor()->Factory);
        return system->GetFactory();
    }();
    return common;
}

constexpr ChunkID SAVED_OBJECT_CHUNK = 1;

inline void SerializeObjectChunk(IStructureSaver* saver, IRefCount* object) {
    if (!saver->StartChunk(SAVED_OBJECT_CHUNK))
        return;
    object->Serialize(saver);
    saver->FinishChunk();
}

// An input: the class's byte, then the saved stream.
inline std::string ModuleClassInput(int classID, const std::string& saved) {
    const std::vector<int>& ids = ModuleClassIDs();
    const auto index = static_cast<uint8_t>(std::find(ids.begin(), ids.end(), classID) - ids.begin());
    return static_cast<char>(index) + saved;
}

// The input that reads `object`, of class `classID`, back as it is now.
inline std::string SavedModuleInput(int classID, IRefCount* object) {
    const Bytes bytes =
        Save([&](IStructureSaver* saver) { SerializeObjectChunk(saver, object); }, CommonFactoryWithModule());
    return ModuleClassInput(classID, std::string(bytes.begin(), bytes.end()));
}

// One fuzz input: a new object of the class its first byte chooses reads the
// rest as a saved stream, then writes itself back through the real saver.
// Answers the object, for targets that go on using it.
inline CRefPtr<IRefCount> ReadAndWriteBack(const uint8_t* data, size_t size) {
    IObjectFactory* factory = CommonFactoryWithModule();
    CRefPtr<IRefCount> object = factory->CreateObject(ChosenModuleClass(data[0]));
    // Every class of the module's table is in the common factory.
    if (!object)
        __builtin_trap();
    SerializeObjectChunk(Open(Bytes(data + 1, data + size), factory).Get(), object);
    Save([&](IStructureSaver* saver) { SerializeObjectChunk(saver, object); }, factory);
    return object;
}

// Every class of the module saved as a new object, as the seed
// "<identifier>-new"; false when a class could not be made.
inline bool WriteNewObjectSeeds(const std::string& folder) {
    for (int classID : ModuleClassIDs()) {
        CRefPtr<IRefCount> object = CommonFactoryWithModule()->CreateObject(classID);
        if (!object)
            return false;
        WriteSeed(folder, FormatString("%08x-new", classID), SavedModuleInput(classID, object));
    }
    return true;
}
