/*
 * Moves an option between memory and its two saved forms; the same calls serve reading and
 * writing, and the saver or tree decides the direction.
 */
#include "kavio/options/Option.h"

#include "kavio/serial/ValueForms.h"

int SOption::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_VALUE)) {
        // The qualified call handles the variant part alone; an unqualified one would enter this
        // override again without end.
        SSerialVariantT::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeChunk(saver, CHUNK_EDITOR_TYPE, EditorType);
    SerializeChunk(saver, CHUNK_ACTION, Action);
    SerializeChunk(saver, CHUNK_ACTION_FILL, ActionFill);
    SerializeChunk(saver, CHUNK_FLAGS, Flags);
    SerializeChunk(saver, CHUNK_ORDER, Order);
    SerializeChunk(saver, CHUNK_DEFAULT, Default);
    SerializeChunk(saver, CHUNK_INSTANT_APPLY, InstantApply);
    return 0;
}

int SOption::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "EditorType", EditorType);
    SerializeChunk(tree, "Flags", Flags);
    SerializeChunk(tree, "Order", Order);
    SSerialVariantT::SerializeTree(tree);
    SerializeChunk(tree, "Action", Action);
    SerializeChunk(tree, "ActionFill", ActionFill);
    // Default gets its own element, or its "Type" and "Var" would clash with the option's own.
    if (tree->StartChunk("Default") == 1) {
        Default.SerializeTree(tree);
        tree->FinishChunk();
    }
    SerializeChunk(tree, "InstantApply", InstantApply);
    return 0;
}
