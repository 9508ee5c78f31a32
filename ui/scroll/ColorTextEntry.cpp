/*
 * Stores an entry's numbers and strings, with one routine serving both reading and writing, so the
 * order and chunk numbers cannot drift apart. The text and layout objects are neither written nor
 * rebuilt here.
 */
#include "ui/scroll/ColorTextEntry.h"

#include "base/SavedStrings.h"
#include "kavio/IStructureSaver.h"
#include "ui/window/SavedFields.h"

int CColorTextEntry::Serialize(IStructureSaver* saver) {
    SerializeField(saver, CHUNK_HEIGHT, height);
    SerializeField(saver, CHUNK_TOP, top);
    SerializeField(saver, CHUNK_HEADER_COLOR, headerColor);
    SerializeField(saver, CHUNK_BODY_COLOR, bodyColor);
    SerializeStringChunk(saver, CHUNK_HEADER, header);
    SerializeField(saver, CHUNK_INDENT, indent);
    // Without this chunk the bodies stay as they were.
    if (!saver->StartChunk(CHUNK_BODIES))
        return 0;
    if (saver->IsReading()) {
        // A body per chunk that the data holds.
        const int count = saver->CountChunks(CHUNK_BODY);
        bodies.assign(static_cast<size_t>(count > 0 ? count : 0), std::wstring());
        for (int i = 0; i < count; ++i) {
            // The counter picks which of the equal-numbered chunks is read next and starts at 1,
            // so body 0 is chunk 1.
            saver->SetChunkCounter(i + 1);
            SerializeStringChunk(saver, CHUNK_BODY, bodies[static_cast<size_t>(i)]);
        }
    } else {
        for (std::wstring& body : bodies)
            SerializeStringChunk(saver, CHUNK_BODY, body);
    }
    saver->FinishChunk();
    return 0;
}

// Releases the drawing objects along with the strings they were made from.
void CColorTextEntry::ClearContents() {
    bodyText = nullptr;
    bodyLayout = nullptr;
    headerText = nullptr;
    headerLayout = nullptr;
    header.clear();
    bodies.clear();
}
