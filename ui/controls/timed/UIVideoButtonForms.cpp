// The video button in screen files and saved games: the window and the
// video's name; a saved game also keeps the player.

#include "base/SavedReference.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/timed/UIVideoButton.h"

int CUIVideoButton::SerializeTree(IDataTree* tree) {
    CSimpleWindow::SerializeTree(tree);
    SerializeChunk(tree, "BinkFile", sBinkFile);
    if (tree->IsReading())
        CreatePlayer();
    return 0;
}

int CUIVideoButton::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_WINDOW)) {
        CSimpleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeChunk(saver, CHUNK_BINK_FILE, sBinkFile);
    SerializeSharedReference(saver, CHUNK_PLAYER, pPlayer, {CLASS_ID_VIDEO_PLAYER});
    if (saver->IsReading())
        OpenVideo();
    return 0;
}
