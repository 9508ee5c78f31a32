// The time counter in screen files and saved games: the window, then the
// bar's lengths, direction and colours; a saved game also keeps the count.

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/timed/UITimeCounter.h"
#include "ui/window/SavedFields.h"

int CUITimeCounter::SerializeTree(IDataTree* tree) {
    CSimpleWindow::SerializeTree(tree);
    SerializeChunk(tree, "Begin", fBegin);
    SerializeChunk(tree, "End", fEnd);
    SerializeChunk(tree, "Vertical", bVertical);
    SerializeChunk(tree, "Color", nColor);
    const bool reading = tree->IsReading();
    // Read after "Color", whose value it falls back on: a file with "Color" alone gives both
    // states the same colour. The value passes through an int because DataChunkInt takes one; when
    // writing, nColorDisabled is left as it is.
    int disabled = static_cast<int>(nColorDisabled);
    if (tree->DataChunkInt("ColorDisabled", &disabled) && reading)
        nColorDisabled = static_cast<DWORD>(disabled);
    else if (reading)
        nColorDisabled = nColor;
    SerializeChunk(tree, "BGColor", nBGColor);
    if (reading)
        fLength = fEnd;
    return 0;
}

int CUITimeCounter::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_WINDOW)) {
        CSimpleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    // Both are points in game time, not time left, so after loading Update measures a running
    // count against the game time it then finds.
    SerializeField(saver, CHUNK_START_TIME, nStartTime);
    SerializeField(saver, CHUNK_END_TIME, nEndTime);
    SerializeField(saver, CHUNK_RUNNING, bRunning);
    SerializeField(saver, CHUNK_BEGIN, fBegin);
    SerializeField(saver, CHUNK_END, fEnd);
    // Saved although it can be worked out for a running count: Update does not touch the length of
    // a stopped one.
    SerializeField(saver, CHUNK_LENGTH, fLength);
    SerializeField(saver, CHUNK_VERTICAL, bVertical);
    SerializeField(saver, CHUNK_COLOR, nColor);
    SerializeField(saver, CHUNK_BG_COLOR, nBGColor);
    SerializeField(saver, CHUNK_COLOR_DISABLED, nColorDisabled);
    return 0;
}
