#pragma once
// One visual state of a window (a two-state button has an off and an on
// state): its four appearances, the sounds of pressing it and of leaving it,
// the text the window shows while the state is current and the state's
// tooltip. The text object is built from the text key after reading a screen
// file; the tooltip text is set up by the window.

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "base/RefCount.h"
#include "game/shell/IText.h"
#include "gfx/IGFXText.h"
#include "ui/IManipulator.h"
#include "ui/manipulators/OwnManipulator.h"
#include "ui/window/UIWindowSubState.h"

class IDataTree;
class IStructureSaver;

// Indices of a state's appearances, chosen by the window.
enum UI_APPEARANCE {
    UI_APPEARANCE_NORMAL,
    UI_APPEARANCE_HIGHLIGHTED,
    UI_APPEARANCE_PUSHED,
    UI_APPEARANCE_DISABLED,
    UI_APPEARANCE_COUNT,
};

class CWindowState {
public:
    // Chunks of the saved form; the appearances take chunks 1 to 4.
    static constexpr uint8_t CHUNK_FIRST_APPEARANCE = 1;
    static constexpr uint8_t CHUNK_PUSH_SOUND = 5;
    static constexpr uint8_t CHUNK_CLICK_SOUND = 6;
    static constexpr uint8_t CHUNK_TEXT = 7;
    static constexpr uint8_t CHUNK_TEXT_KEY = 8;
    static constexpr uint8_t CHUNK_TOOL_TIP_KEY = 9;
    static constexpr uint8_t CHUNK_TOOL_TIP_TEXT = 10;

    int Serialize(IStructureSaver* saver);
    // The element's keys; reading ends by building the text.
    int SerializeTree(IDataTree* tree);
    // Makes the text object anew from the text key: the text manager's
    // string of that key, else its shared text of that name, else an empty
    // text string.
    void BuildText();
    // Copying into another window's state: the strings and every
    // appearance's look, no manipulator; then the text is built. (A copy
    // inside a window's sequence copies the whole state but its manipulators.)
    void CopyFromOtherWindow(const CWindowState& source);

    // The editor's property object, made on the first call and held for the
    // state's life.
    IManipulator* GetManipulator();

    COwnManipulator manipulator;
    std::string PushSound;
    std::string ClickSound;
    std::array<CUIWindowSubState, UI_APPEARANCE_COUNT> subStates;
    std::string TextKey;
    CRefPtr<IGFXText> text;
    std::string ToolTip;
    CRefPtr<IText> toolTipText;
};

// A window's states. Growth never moves a state, so that a manipulator's
// plain pointer to its state or appearance stays valid for the window's life.
using CWindowStates = std::deque<CWindowState>;
