#pragma once
// What the window-state fuzz target and its seed program share: the form an
// input's first byte chooses, the element and the chunk the state lies in,
// and the managers a state takes its textures, masks and texts from, set up
// once for the process as the program would have them.

#include <cstdint>
#include <string>

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "tests/support/UIFakes.h"
#include "ui/window/WindowState.h"

// An even first byte: the rest is a screen file's XML text; odd: a saved
// game's bytes.
constexpr uint8_t WINDOW_STATE_XML = 0;
constexpr uint8_t WINDOW_STATE_SAVED = 1;

constexpr const char* STATE_ELEMENT = "State";
constexpr ChunkID STATE_CHUNK = 1;

// A texture of 128 x 64 and one of no size, a mask and the string of key
// "k", each under the name a screen file gives; the resource's file name is
// that name with an extension, so that what a state writes reads back.
struct SWindowStateManagers {
    SWindowStateManagers() {
        CFakeTexture* window = managers.pTextures->oNames.Add("ui\\window", "ui\\window.dds");
        window->nWidth = 128;
        window->nHeight = 64;
        managers.pTextures->oNames.Add("zero", "zero.dds");
        managers.pMasks->oNames.Add("ui\\mask", "ui\\mask.tga");
        managers.pTexts->AddString("k", L"Pressed");
    }

    IObjectFactory* factory = AddUIFakeClasses();
    SUIFakeManagers managers;
};

inline SWindowStateManagers& WindowStateManagers() {
    static SWindowStateManagers managers;
    return managers;
}

inline void SerializeStateElement(IDataTree* tree, CWindowState& state) {
    if (tree->StartChunk(STATE_ELEMENT) != 1)
        return;
    state.SerializeTree(tree);
    tree->FinishChunk();
}

inline void SerializeStateChunk(IStructureSaver* saver, CWindowState& state) {
    if (!saver->StartChunk(STATE_CHUNK))
        return;
    state.Serialize(saver);
    saver->FinishChunk();
}

// An input: the form's byte, then the state in that form.
inline std::string FuzzInput(uint8_t form, const std::string& body) { return static_cast<char>(form) + body; }
