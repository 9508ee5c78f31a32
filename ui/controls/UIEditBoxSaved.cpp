// The edit box in screen files and saved games: the window's form first,
// then the box's fields. A screen file holds the settings only; a saved
// game holds the text and its positions too.

#include "base/KavioBinding.h"
#include "base/SavedStrings.h"
#include "game/shell/IText.h"
#include "gfx/IGFXText.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/UIEditBox.h"
#include "ui/window/SavedFields.h"

int CUIEditBox::SerializeTree(IDataTree* tree) {
    CSimpleWindow::SerializeTree(tree);
    SerializeChunk(tree, "LastAnim", nLastAnim);
    SerializeChunk(tree, "ShowCursor", bShowCursor);
    SerializeChunk(tree, "Focus", bFocus);
    SerializeChunk(tree, "SelColor", nSelColor);
    SerializeChunk(tree, "TextScroll", bTextScroll);
    SerializeChunk(tree, "NumericMode", bNumericMode);
    SerializeChunk(tree, "MaxLength", nMaxLength);
    SerializeChunk(tree, "GameSpySymbols", bGameSpySymbols);
    SerializeChunk(tree, "FileNameSymbols", bFileNameSymbols);
    SerializeChunk(tree, "LocalPlayerName", bLocalPlayerName);
    if (tree->IsReading())
        GiveStatesOwnTexts();
    return 0;
}

int CUIEditBox::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_WINDOW)) {
        CSimpleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_LAST_ANIM, nLastAnim);
    SerializeField(saver, CHUNK_SHOW_CURSOR, bShowCursor);
    SerializeField(saver, CHUNK_FOCUS, bFocus);
    SerializeField(saver, CHUNK_CURSOR, nCursor);
    SerializeField(saver, CHUNK_SEL_COLOR, nSelColor);
    SerializeField(saver, CHUNK_SEL_BEGIN, nSelBegin);
    SerializeField(saver, CHUNK_SEL_END, nSelEnd);
    SerializeField(saver, CHUNK_SEL_ANCHOR, nSelAnchor);
    // No longer than its chunk holds.
    SerializeStringChunk(saver, CHUNK_TEXT, sText);
    SerializeField(saver, CHUNK_FIRST_VISIBLE, nFirstVisible);
    SerializeField(saver, CHUNK_TEXT_SCROLL, bTextScroll);
    SerializeField(saver, CHUNK_NUMERIC_MODE, bNumericMode);
    SerializeField(saver, CHUNK_MAX_LENGTH, nMaxLength);
    SerializeField(saver, CHUNK_GAME_SPY_SYMBOLS, bGameSpySymbols);
    SerializeField(saver, CHUNK_FILE_NAME_SYMBOLS, bFileNameSymbols);
    SerializeField(saver, CHUNK_LOCAL_PLAYER_NAME, bLocalPlayerName);
    if (saver->IsReading())
        bOwnTextsDue = true;
    return 0;
}

// A state's text may be a shared text of the text tables, which typing
// would change for every window showing it.
void CUIEditBox::GiveStatesOwnTexts() {
    bOwnTextsDue = false;
    for (CWindowState& state : vStates) {
        if (!state.text)
            continue;
        const CRefPtr<IText> own = CreateCommonObject<IText>(CLASS_ID_TEXT_STRING);
        if (own)
            state.text->SetText(own);
    }
    // The text read back shows before the next key.
    ShowView();
}

void CUIEditBox::GiveStatesOwnTextsWhenDue() {
    if (bOwnTextsDue)
        GiveStatesOwnTexts();
}
