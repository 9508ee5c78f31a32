/*
 * Reads, writes and copies one visual state of a window, handing each appearance to its own
 * serializer and treating the sounds, keys and texts itself. A screen file carries only the text's
 * key, so the text object is built after reading; a saved game carries a reference to the object
 * beside the key and builds nothing.
 */
#include "ui/window/WindowState.h"

#include "base/KavioBinding.h"
#include "base/SavedReference.h"
#include "base/SavedStrings.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "gfx/IGFXText.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/manipulators/WindowStateManipulator.h"

namespace {

// Indexed by UI_APPEARANCE, so the order must follow the enum; an enumerator added without a key
// here would leave a null pointer.
constexpr const char* APPEARANCE_KEYS[UI_APPEARANCE_COUNT] = {"AppearanceNormal", "AppearanceHighlighted",
                                                              "AppearancePushed", "AppearanceDisabled"};

// The text for a key: the manager's string, else its shared text of that
// name, else an empty string of our own.
IText* TextOfKey(const std::string& key) {
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    IText* found = texts != nullptr ? texts->GetString(key.c_str()) : nullptr;
    // The shared texts are not searched for an empty key, though the string lookup above is tried
    // even then.
    if (found == nullptr && !key.empty() && texts != nullptr)
        found = texts->GetText(key.c_str());
    return found != nullptr ? found : CreateCommonObject<IText>(CLASS_ID_TEXT_STRING);
}

}  // namespace

int CWindowState::SerializeTree(IDataTree* tree) {
    for (int i = 0; i < UI_APPEARANCE_COUNT; ++i) {
        // An appearance that cannot be started is passed over and keeps the values it had.
        if (tree->StartChunk(APPEARANCE_KEYS[i]) != 1)
            continue;
        subStates[i].SerializeTree(tree);
        tree->FinishChunk();
    }
    SerializeChunk(tree, "PushSound", PushSound);
    SerializeChunk(tree, "ClickSound", ClickSound);
    SerializeChunk(tree, "ToolTip", ToolTip);
    SerializeChunk(tree, "TextKey", TextKey);
    // This has to follow the reading of TextKey, which BuildText looks up. Writing leaves the
    // present text object alone.
    if (tree->IsReading())
        BuildText();
    return 0;
}

int CWindowState::Serialize(IStructureSaver* saver) {
    for (int i = 0; i < UI_APPEARANCE_COUNT; ++i) {
        // The pushed appearance, index 2, takes chunk 3. A fifth appearance would run into
        // CHUNK_PUSH_SOUND, which is 5.
        if (!saver->StartChunk(static_cast<ChunkID>(CHUNK_FIRST_APPEARANCE + i)))
            continue;
        subStates[i].Serialize(saver);
        saver->FinishChunk();
    }
    SerializeStringChunk(saver, CHUNK_PUSH_SOUND, PushSound);
    SerializeStringChunk(saver, CHUNK_CLICK_SOUND, ClickSound);
    SerializeSharedReference(saver, CHUNK_TEXT, text, {CLASS_ID_GFX_TEXT});
    SerializeStringChunk(saver, CHUNK_TEXT_KEY, TextKey);
    SerializeStringChunk(saver, CHUNK_TOOL_TIP_KEY, ToolTip);
    SerializeSharedReference(saver, CHUNK_TOOL_TIP_TEXT, toolTipText,
                             {CLASS_ID_TEXT_STRING, CLASS_ID_TEXT_DIALOG});
    return 0;
}

// Replaces the text object instead of changing it, so another holder of the old one sees no
// difference. If creation fails, the state is left without a text.
void CWindowState::BuildText() {
    text = CreateCommonObject<IGFXText>(CLASS_ID_GFX_TEXT);
    if (text)
        text->SetText(TextOfKey(TextKey));
}

IManipulator* CWindowState::GetManipulator() {
    if (!manipulator)
        manipulator = new CWindowStateManipulator(this);
    return manipulator;
}

// The text object is not shared with the source but built from the copied key, so BuildText comes
// after the strings. The target's toolTipText is left as it was.
void CWindowState::CopyFromOtherWindow(const CWindowState& source) {
    PushSound = source.PushSound;
    ClickSound = source.ClickSound;
    TextKey = source.TextKey;
    ToolTip = source.ToolTip;
    for (int i = 0; i < UI_APPEARANCE_COUNT; ++i)
        subStates[i].CopyLook(source.subStates[i]);
    BuildText();
}
