// The number indicator in screen files and saved games: the window, the
// value and the thresholds, each threshold a record of its own.

#include "base/ChunkArrays.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/indicators/UINumberIndicator.h"
#include "ui/window/SavedFields.h"

// Carries the indicator and its thresholds through a data tree or a structure saver, whose mode
// decides whether a call reads or writes. The indicator's tree method hands each threshold to this
// one. Both indicator methods sort after reading, because the colour lookup and AddColor rely on
// ascending values.
int CUINumberIndicator::SValueColor::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Value", Value);
    SerializeChunk(tree, "Color", Color);
    return 0;
}

int CUINumberIndicator::SValueColor::Serialize(IStructureSaver* saver) {
    SerializeField(saver, CHUNK_VALUE, Value);
    SerializeField(saver, CHUNK_COLOR, Color);
    return 0;
}

int CUINumberIndicator::SerializeTree(IDataTree* tree) {
    CSimpleWindow::SerializeTree(tree);
    SerializeChunk(tree, "Value", fValue);
    if (tree->StartContainerChunk("Colors")) {
        if (tree->IsReading()) {
            const int count = tree->CountContainerElements("Colors");
            // Replaces the old thresholds; a negative count gives an empty list instead of
            // wrapping to a huge size.
            vColors.assign(static_cast<size_t>(count > 0 ? count : 0), SValueColor());
        }
        for (size_t i = 0; i < vColors.size(); ++i) {
            // When reading, an element that does not start stays at value 0 and colour 0.
            if (tree->StartContainerElement(static_cast<int>(i)))
                vColors[i].SerializeTree(tree);
        }
        tree->FinishContainerChunk();
    }
    if (tree->IsReading())
        SortColors();
    return 0;
}

int CUINumberIndicator::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_WINDOW)) {
        CSimpleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_VALUE, fValue);
    SerializeListChunk(saver, CHUNK_COLORS, vColors);
    // Read as 0.5, 0.2 and left unsorted, a value of 0.3 would take the first threshold's colour
    // instead of a blend.
    if (saver->IsReading())
        SortColors();
    return 0;
}
