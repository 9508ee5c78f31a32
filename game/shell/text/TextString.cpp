/*
 * The same calls save and load, so the flag goes through a local byte and is copied back after the
 * chunk call.
 */
#include "game/shell/text/TextString.h"

#include "base/SavedStrings.h"
#include "kavio/IStructureSaver.h"

bool CTextString::Load(int /*flag*/) { return false; }

int CTextString::Serialize(IStructureSaver* saver) {
    SerializeStringChunk(saver, CHUNK_TEXT, sText);
    uint8_t changed = bChanged ? 1 : 0;
    saver->DataChunk(CHUNK_CHANGED, &changed, sizeof(changed));
    bChanged = changed != 0;
    return 0;
}
