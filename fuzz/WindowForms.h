#pragma once
// What the window fuzz target and its seed program share: the form an input's
// first byte chooses, the chunk a saved window lies in, the static that is
// read, and the managers a window takes its textures, masks and texts from,
// set up once for the process as the program would have them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "kavio/IStructureSaver.h"
#include "tests/support/UIFakes.h"
#include "ui/bridges/BasicBridges.h"

// An even first byte: the rest is a screen file's XML text, with the window
// at the root element; odd: a saved game's bytes.
constexpr uint8_t WINDOW_XML = 0;
constexpr uint8_t WINDOW_SAVED = 1;

constexpr const char* WINDOW_ROOT = "base";
constexpr ChunkID WINDOW_CHUNK = 1;

// A static as the interface module makes it, that also counts its
// appearances' rectangles, which no interface tells.
class CFuzzedStatic : public CUIStaticBridge {
public:
    size_t CountSubRects() const {
        size_t count = 0;
        for (const CWindowState& state : vStates) {
            for (const CUIWindowSubState& subState : state.subStates)
                count += subState.subRects.size();
        }
        return count;
    }
};

// A texture of 128 x 64, one of no size and the sample's window texture, a
// mask, and the strings of key "k" and of the sample screen file's keys,
// each under the name a screen file gives; the resource's file name is that
// name with an extension, so that what a window writes reads back.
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

    IObjectFactory* factory = AddUIFakeClasses();
    SUIFakeManagers managers;
};

inline SWindowManagers& WindowManagers() {
    static SWindowManagers managers;
    return managers;
}

inline void SerializeWindowChunk(IStructureSaver* saver, IUIElement* window) {
    if (!saver->StartChunk(WINDOW_CHUNK))
        return;
    window->Serialize(saver);
    saver->FinishChunk();
}

// An input: the form's byte, then the window in that form.
inline std::string FuzzInput(uint8_t form, const std::string& body) { return static_cast<char>(form) + body; }
