// A window in a saved game: one chunk per field.

#include "base/SavedStrings.h"
#include "kavio/IStructureSaver.h"
#include "ui/window/SavedFields.h"
#include "ui/window/SimpleWindow.h"
#include "ui/window/WindowTreeRevision.h"

// One sequence serves both directions, with the saver deciding whether a field is read or written.
int CSimpleWindow::Serialize(IStructureSaver* saver) {
    SerializeField(saver, CHUNK_WINDOW_POS, oWindowPos);
    SerializeField(saver, CHUNK_WINDOW_SIZE, oWindowSize);
    SerializeField(saver, CHUNK_POSITION_FLAG, nPositionFlag);
    SerializeField(saver, CHUNK_ELEMENT_ID, nElementID);
    // Reading may have replaced the element ID, so the tree's revision moves on, as it does in
    // SerializeTree and CopyWindow.
    if (saver->IsReading())
        CWindowTreeRevision::Advance();
    SerializeField(saver, CHUNK_VISIBLE_FLAG, nVisibleFlag);
    SerializeField(saver, CHUNK_ACTIVE_FLAG, bActiveFlag);
    // When the chunk does not open, the states stay as they are, and no chunk is finished that was
    // not started.
    if (saver->StartChunk(CHUNK_STATES)) {
        if (saver->IsReading())
            ReadStates(saver);
        else
            WriteStates(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_CURRENT_STATE, nCurrentState);
    // Checked only after the states are in place, since FindState looks in the list just read:
    // with two states a saved index of 5 becomes 0.
    if (saver->IsReading() && FindState(nCurrentState) == nullptr)
        nCurrentState = 0;
    SerializeField(saver, CHUNK_APPEARANCE, nAppearance);
    SerializeField(saver, CHUNK_BACKGROUND, bBackground);
    SerializeField(saver, CHUNK_TEXT_ALIGN, nTextAlign);
    SerializeField(saver, CHUNK_TEXT_COLOR, nTextColor);
    SerializeField(saver, CHUNK_FONT_SIZE, nFontSize);
    SerializeStringChunk(saver, CHUNK_HIGH_SOUND, sHighSound);
    SerializeField(saver, CHUNK_SCREEN_RECT, oScreenRect);
    SerializeStringChunk(saver, CHUNK_TOOL_TIP, sToolTip);
    SerializeField(saver, CHUNK_BOUND_FLAG, bBoundFlag);
    SerializeField(saver, CHUNK_BOUND_RECT, oBoundRect);
    SerializeField(saver, CHUNK_TEXT_POS, oTextPos);
    SerializeField(saver, CHUNK_RED_LINE, bRedLine);
    SerializeField(saver, CHUNK_SHADOW_COLOR, nShadowColor);
    SerializeField(saver, CHUNK_SHADOW_SHIFT, oShadowShift);
    SerializeField(saver, CHUNK_SHIFT_TEXT, oShiftText);
    SerializeField(saver, CHUNK_BLINK, nBlink);
    SerializeField(saver, CHUNK_BLINK_START, nBlinkStart);
    SerializeField(saver, CHUNK_BLINK_COLOR, nBlinkColor);
    SerializeField(saver, CHUNK_BLINKING, bBlinking);
    SerializeField(saver, CHUNK_SINGLE_LINE, bSingleLine);
    SerializeField(saver, CHUNK_BLINK_DURATION, nBlinkDuration);
    SerializeField(saver, CHUNK_BLINK_COLOR_INDEX, nBlinkColorIndex);
    return 0;
}

void CSimpleWindow::WriteStates(IStructureSaver* saver) {
    // Every state is written under the same chunk id, so only the order tells them apart;
    // ReadStates finds them again by number.
    for (CWindowState& state : vStates) {
        saver->StartChunk(CHUNK_STATE);
        state.Serialize(saver);
        saver->FinishChunk();
    }
}

void CSimpleWindow::ReadStates(IStructureSaver* saver) {
    // A window always has a state: a save without any keeps one default.
    const int count = saver->CountChunks(CHUNK_STATE);
    // Clearing first makes every element a fresh default instead of leaving old contents in states
    // whose chunk does not open.
    vStates.clear();
    vStates.resize(count > 0 ? static_cast<size_t>(count) : 1);
    for (int i = 0; i < count; ++i) {
        // Chunks are counted from 1, the vector from 0.
        saver->SetChunkCounter(i + 1);
        // A chunk that fails to open leaves a default state in its slot, so later states keep
        // their indices.
        if (!saver->StartChunk(CHUNK_STATE))
            continue;
        vStates[static_cast<size_t>(i)].Serialize(saver);
        saver->FinishChunk();
    }
}
