#pragma once
// What the window fuzz target and its seed program share: the form and the
// window an input's first byte chooses, the chunks a saved window and a
// colour text entry lie in, the element identifiers the seeds' children
// carry, and the managers and classes a window takes its textures, masks,
// texts and children from, set up once for the process as the program would
// have them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "gfx/IGFX.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"
#include "outside/input/IInput.h"
#include "outside/scene/ICursor.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/UIFakes.h"
#include "ui/IUIElement.h"
#include "ui/scroll/ColorTextEntry.h"

DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

// The first byte's lowest bit chooses the form: clear, the rest is a screen
// file's XML text, with the window at the root element; set, a saved game's
// bytes. Its next bit chooses the window: clear, a static; set, a dialog,
// whose children are made by their class identifiers. Its third bit, set,
// chooses a colour text scroll instead, whatever the second. Its fourth bit,
// set with a saved game's bytes, adds a colour text entry that the main data
// names by reference, so that the object table's entries are read and used.
constexpr uint8_t WINDOW_XML = 0;
constexpr uint8_t WINDOW_SAVED = 1;
constexpr uint8_t WINDOW_DIALOG = 2;
constexpr uint8_t WINDOW_SCROLL = 4;
constexpr uint8_t WINDOW_ENTRY = 8;

constexpr const char* WINDOW_ROOT = "base";
constexpr ChunkID WINDOW_CHUNK = 1;
constexpr ChunkID ENTRY_CHUNK = 2;

// Element identifiers of the seeds' children, which the target's commands
// name; showing a container that holds the last tells the input module.
constexpr int32_t SEED_CHILD_IDS[] = {21, 22, 23, 24, 31415};

// The fakes' classes and the interface module's own in the common factory,
// once per process, so that a container makes its children by class
// identifier and a saved game re-creates them.
inline IObjectFactory* AddWindowClasses() {
    IObjectFactory* common = AddUIFakeClasses();
    static const bool added = [] {
        GetKavioBinding().pSLS->AddFactory(GetModuleDescriptor()->Factory);
        return true;
    }();
    (void)added;
    return common;
}

constexpr const char* WINDOW_SCRIPT_FILE = "ui\\dialog.lua";
constexpr const char* WINDOW_SCRIPT = R"(
kept = 0
function LuaInit(id) kept = kept + 1 end
function LuaProcessMessage(code, first, second)
    if code == 536936448 then
        AddMessage(65568, first, 1)
        AddMessage(SetProcessedFlag(code), first, second)
        return 1
    end
    return 0
end
function LuaSave() SaveLuaValue(1, kept) SaveLuaValue(2, IsActiveBit(kept, 0)) end
function LuaLoad(...) kept = arg.n end
)";

// A storage in memory holding one file.
inline CRefPtr<IDataStorage> MemoryStorageWith(const char* name, const std::string& text) {
    CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    CRefPtr<IDataStream> stream = storage->CreateStream(name, STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
    stream->Write(text.data(), static_cast<int>(text.size()));
    return storage;
}

// A texture of 128 x 64, one of no size and the sample's window texture, a
// mask, and the strings of key "k" and of the sample screen file's keys,
// each under the name a screen file gives; the resource's file name is that
// name with an extension, so that what a window writes reads back. The
// input module, the graphics engine and the cursor are there for what a
// container tells them.
struct SWindowManagers {
    SWindowManagers() {
        CFakeTexture* window = managers.pTextures->oNames.Add("ui\\window", "ui\\window.dds");
        window->nWidth = 128;
        window->nHeight = 64;
        managers.pTextures->oNames.Add("zero", "zero.dds");
        CFakeTexture* sample =
            managers.pTextures->oNames.Add("textures\\ui\\window", "textures\\ui\\window_h.dds");
        sample->nWidth = 64;
        sample->nHeight = 64;
        managers.pMasks->oNames.Add("ui\\mask", "ui\\mask.tga");
        managers.pTexts->AddString("k", L"Pressed");
        managers.pTexts->AddString("game_paused", L"Paused");
        managers.pTexts->AddString("crate", L"A wooden crate");
    }

    // What one run of the target starts from: the real time 0 and no fonts
    // or sounds noted, which would otherwise grow with every run.
    void StartRun() {
        managers.pTimer->nRealTime = 0;
        managers.pFonts->vAsked.clear();
        managers.pScene->vSounds.clear();
    }

    IObjectFactory* factory = AddWindowClasses();
    SUIFakeManagers managers;
    // The seeds' dialogs name the script "ui\dialog", which keeps values in
    // saved games.
    CRefPtr<IDataStorage> pStorage = MemoryStorageWith(WINDOW_SCRIPT_FILE, WINDOW_SCRIPT);
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    CRegistrySlot oInputSlot{SINGLETON_INPUT, new CNullInput};
    CRegistrySlot oGFXSlot{SINGLETON_GFX, new CNullGFX};
    CRegistrySlot oCursorSlot{SINGLETON_CURSOR, new CNullCursor};
};

inline SWindowManagers& WindowManagers() {
    static SWindowManagers managers;
    return managers;
}

inline void SerializeWindowChunk(IStructureSaver* saver, IRefCount* object) {
    if (!saver->StartChunk(WINDOW_CHUNK))
        return;
    object->Serialize(saver);
    saver->FinishChunk();
}

// A saved input after its form's byte: the window, then, when `withEntry`,
// the reference to the entry. Reading leaves `entry` null unless the
// reference names an entry.
inline void SerializeSavedInput(IStructureSaver* saver, IUIElement* window, CRefPtr<CColorTextEntry>& entry,
                                bool withEntry) {
    SerializeWindowChunk(saver, window);
    if (!withEntry || !saver->StartChunk(ENTRY_CHUNK))
        return;
    if (saver->IsReading())
        entry = dynamic_cast<CColorTextEntry*>(saver->LoadObject());
    else
        saver->StoreObject(entry);
    saver->FinishChunk();
}

// An input: the form's byte, then the window in that form.
inline std::string FuzzInput(uint8_t form, const std::string& body) { return static_cast<char>(form) + body; }
