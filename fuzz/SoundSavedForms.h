#pragma once
// What the sound saved-forms fuzz target and its seed program share: the
// classes of the sound module, in the order in which an input's first byte
// chooses among them, and the chunk an input's saved stream holds the chosen
// object in. Both link the recording sound library, so an object that asks
// the sound layer for something needs no device.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "fuzz/ModuleClasses.h"
#include "kavio/IStructureSaver.h"

DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

constexpr ChunkID SOUND_OBJECT_CHUNK = 1;

inline const std::vector<int>& SoundClassIDs() {
    static const std::vector<int> ids = SortedClassIDs(GetModuleDescriptor()->Factory);
    return ids;
}

inline int ChosenSoundClass(uint8_t choice) { return ChosenClass(SoundClassIDs(), choice); }

// The common factory with the module's classes in it, once per process, as
// a saved game finds them when it re-creates the objects of its table.
inline IObjectFactory* SoundClasses() {
    static IObjectFactory* const common = [] {
        ISaveLoadSystem* system = GetKavioBinding().pSLS;
        system->AddFactory(GetModuleDescriptor()->Factory);
        return system->GetFactory();
    }();
    return common;
}

inline void SerializeSoundChunk(IStructureSaver* saver, IRefCount* object) {
    if (!saver->StartChunk(SOUND_OBJECT_CHUNK))
        return;
    object->Serialize(saver);
    saver->FinishChunk();
}

// An input: the class's byte, then the saved stream.
inline std::string SoundInput(int classID, const std::string& saved) {
    const std::vector<int>& ids = SoundClassIDs();
    const auto index = static_cast<uint8_t>(std::find(ids.begin(), ids.end(), classID) - ids.begin());
    return static_cast<char>(index) + saved;
}
