// A slider in a screen file and in a saved game: the window's form first,
// then the slider's fields in their order.

#include "base/SavedReference.h"
#include "gfx/IGFXTexture.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/UISlider.h"
#include "ui/window/SavedFields.h"
#include "ui/window/TexelMaps.h"

namespace {

// Moves a slider's state to or from a keyed data tree or numbered chunks. The tree or saver
// decides the direction, so one call per plain field serves both reading and writing. Changing a
// key or chunk number therefore cuts that field off from data already written.
constexpr const char* ELEVATOR_TEXTURE_KEY = "Elevator_Texture";
constexpr const char* ELEVATOR_MAPS_KEY = "Elevator_Maps";

}  // namespace

int CUISlider::SerializeTree(IDataTree* tree) {
    CSimpleWindow::SerializeTree(tree);
    SerializeChunk(tree, "Min", nMin);
    SerializeChunk(tree, "Max", nMax);
    SerializeChunk(tree, "Position", nPosition);
    SerializeChunk(tree, "Step", nStep);
    SerializeChunk(tree, "Elevator_Width", nElevatorWidth);
    SerializeChunk(tree, "Width", nWidth);
    SerializeChunk(tree, "Vertical", bVertical);
    SerializeChunk(tree, "KeyStep", nKeyStep);
    // Loading fills the maps through a pointer, so each direction has its own call; both use the
    // same two keys, so what is saved can be loaded.
    if (tree->IsReading())
        LoadTextureAndMap(tree, pElevatorTexture, ELEVATOR_TEXTURE_KEY, &oElevatorMaps, ELEVATOR_MAPS_KEY);
    else
        SaveTextureAndMap(tree, pElevatorTexture, ELEVATOR_TEXTURE_KEY, oElevatorMaps, ELEVATOR_MAPS_KEY);
    return 0;
}

int CUISlider::Serialize(IStructureSaver* saver) {
    // The window's chunks nest inside this one, apart from the slider's own numbers; FinishChunk
    // pairs only with a StartChunk that succeeded.
    if (saver->StartChunk(CHUNK_WINDOW)) {
        CSimpleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_MIN, nMin);
    SerializeField(saver, CHUNK_MAX, nMax);
    SerializeField(saver, CHUNK_POSITION, nPosition);
    SerializeField(saver, CHUNK_STEP, nStep);
    SerializeField(saver, CHUNK_ELEVATOR_WIDTH, nElevatorWidth);
    SerializeField(saver, CHUNK_WIDTH, nWidth);
    SerializeField(saver, CHUNK_VERTICAL, bVertical);
    SerializeSharedReference(saver, CHUNK_ELEVATOR_TEXTURE, pElevatorTexture, {CLASS_ID_TEXTURE});
    SerializeField(saver, CHUNK_ELEVATOR_MAPS, oElevatorMaps);
    SerializeField(saver, CHUNK_KEY_STEP, nKeyStep);
    // Kept only in this form; the tree has no key for it.
    SerializeField(saver, CHUNK_LAST_REPORTED, nLastReported);
    return 0;
}
