#pragma once
// A string of the text tables. Strings have no file of their own: they come
// from the tables or from a saved game, which carries their text.

#include "game/shell/text/TextResource.h"
#include "kavio/IStructureSaver.h"

class CTextString : public CTTextResource<ITextString> {
public:
    // Chunks of the saved form.
    static constexpr ChunkID CHUNK_TEXT = 1;
    static constexpr ChunkID CHUNK_CHANGED = 2;

    // Nothing to load: false.
    bool Load(int flag) override;
    // Chunk 1 the text (wide string form), chunk 2 the changed flag (1 byte).
    int Serialize(IStructureSaver* saver) override;
};
