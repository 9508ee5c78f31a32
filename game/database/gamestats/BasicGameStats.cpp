/*
 * Moves the shared fields of statistics records between memory and an XML tree, one list of calls
 * serving both reading and writing. A derived record runs its base SerializeTree first, adds its
 * own chunks and lower-cases chosen texts last, once the tree has filled them.
 */
#include "game/database/gamestats/BasicGameStats.h"

#include "base/Strings.h"
#include "kavio/serial/ValueForms.h"

void SerializeRect(IDataTree* tree, const char* name, SFloatRect& rect) {
    // A chunk that cannot be entered leaves the rectangle unchanged and must not be finished.
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x1", rect.x1);
    SerializeChunk(tree, "y1", rect.y1);
    SerializeChunk(tree, "x2", rect.x2);
    SerializeChunk(tree, "y2", rect.y2);
    tree->FinishChunk();
}

void LowerWhenReading(IDataTree* tree, std::initializer_list<std::string*> texts) {
    if (tree->IsReading())
        for (std::string* text : texts)
            ToLower(*text);
}

int SBasicGameStats::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "KeyName", KeyName);
    // GetTypeName returns this text, so a value read here replaces the constructor's.
    SerializeChunk(tree, "StatsType", StatsType);
    SerializeChunk(tree, "HeaderText", HeaderText);
    SerializeChunk(tree, "SubheaderText", SubheaderText);
    SerializeChunk(tree, "DescriptionText", DescriptionText);
    LowerWhenReading(tree, {&HeaderText, &SubheaderText, &DescriptionText});
    return 0;
}

int SCommonGameStats::SerializeTree(IDataTree* tree) {
    SBasicGameStats::SerializeTree(tree);
    SerializeChunk(tree, "MapImage", MapImage);
    SerializeRect(tree, "MapImageRect", MapImageRect);
    LowerWhenReading(tree, {&MapImage});
    return 0;
}
