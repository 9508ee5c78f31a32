/*
 * Opens record files in the main data storage, reads one element from them and sets the
 * floating-point mode for record making.
 */
#include "game/database/RecordFiles.h"

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataTree.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"
#include "platform/crt/Float.h"

namespace {

constexpr int MAIN_DATA_STORAGE = 0;
constexpr unsigned RECORD_FLOAT_CONTROL = 0xA001F;
// _controlfp changes only the bits set in the mask, so the mask must cover every bit of the value
// above.
constexpr unsigned RECORD_FLOAT_CONTROL_MASK = 0xFFFFF;

}  // namespace

IDataStorage* MainDataStorage() { return FindSingleton<IDataStorage>(MAIN_DATA_STORAGE); }

CRefPtr<IDataStream> OpenRecordFile(const std::string& fileName) {
    IDataStorage* storage = MainDataStorage();
    return storage != nullptr ? storage->OpenStream(fileName.c_str(), STREAM_ACCESS_READ) : nullptr;
}

void ReadRecordElement(IDataStream* stream, const char* element,
                       const std::function<void(IDataTree*)>& serialize) {
    CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, "base");
    // A tree over a document that did not parse throws at its first chunk.
    try {
        // A missing element is no error: the record keeps its defaults, and the caller is not
        // told. Parse errors are swallowed below for the same reason, so only a file that cannot
        // be opened makes GetRPGStats return null at the reading stage.
        if (tree->StartChunk(element) != 1)
            return;
        serialize(tree);
        tree->FinishChunk();
    } catch (const _com_error&) {
    }
}

void SetRecordFloatControl() { _controlfp(RECORD_FLOAT_CONTROL, RECORD_FLOAT_CONTROL_MASK); }
