// The medals grid in screen files and saved games. A saved game keeps the
// children with the container, and with them the texture rectangles the
// pictures are cut from; the medal count read back never exceeds them.

#include <algorithm>

#include "base/ChunkArrays.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/controls/objectives/UIMedals.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SavedFields.h"

int CUIMedals::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "LeftRightSpace", nLeftRightSpace);
    SerializeChunk(tree, "HSubSpace", nHSubSpace);
    SerializeChunk(tree, "VSubSpace", nVSubSpace);
    SerializeChunk(tree, "VTextSpace", nVTextSpace);
    if (tree->IsReading())
        pScrollBar = AsScrollBar(GetChild(SCROLL_BAR_ID));
    return 0;
}

int CUIMedals::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeChildChunk(saver, CHUNK_SCROLL_BAR, pScrollBar, AsScrollBar);
    SerializeField(saver, CHUNK_LEFT_RIGHT_SPACE, nLeftRightSpace);
    SerializeField(saver, CHUNK_H_SUB_SPACE, nHSubSpace);
    SerializeField(saver, CHUNK_V_SUB_SPACE, nVSubSpace);
    SerializeField(saver, CHUNK_COLUMN_START, nColumnStart);
    SerializeField(saver, CHUNK_ROW_GAP, nRowGap);
    SerializeField(saver, CHUNK_MEDAL_COUNT, nMedalCount);
    if (saver->IsReading())
        ReadRecordsChunk(saver, CHUNK_TEXTURE_RECTS, vTextureRects);
    else
        WriteRecordsChunk(saver, CHUNK_TEXTURE_RECTS, vTextureRects);
    SerializeField(saver, CHUNK_V_TEXT_SPACE, nVTextSpace);
    if (saver->IsReading())
        nMedalCount = std::clamp(nMedalCount, 0, static_cast<int>(vTextureRects.size()));
    return 0;
}
