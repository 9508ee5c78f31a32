#include "sfx/music/PlayList.h"

#include <cstdint>
#include <utility>

#include "kavio/serial/ValueForms.h"
#include "platform/crt/Rand.h"

namespace {

// A list of names as chunk `id`: each name a string chunk 1, in order.
void SerializeNames(IStructureSaver* saver, ChunkID id, std::vector<std::string>& names) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        names.assign(static_cast<size_t>(saver->CountChunks(CPlayList::CHUNK_LIST_NAME)), std::string());
        for (size_t i = 0; i < names.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            SerializeChunk(saver, CPlayList::CHUNK_LIST_NAME, names[i]);
        }
    } else {
        for (std::string& name : names)
            SerializeChunk(saver, CPlayList::CHUNK_LIST_NAME, name);
    }
    saver->FinishChunk();
}

}  // namespace

void CPlayList::ClearContents() {
    vNames.clear();
    vBag.clear();
    nPosition = -1;
    nMode = PLAY_LIST_CYCLIC;
}

void CPlayList::Clear() {
    vNames.clear();
    nPosition = -1;
}

void CPlayList::Add(const char* melody) { vNames.emplace_back(melody != nullptr ? melody : ""); }

const char* CPlayList::GetNext() {
    if (vNames.empty())
        return nullptr;
    const auto count = static_cast<uint32_t>(vNames.size());
    switch (nMode) {
        case PLAY_LIST_SEQUENTIAL:
            // Exhausted stays exhausted; the position stops short of
            // overflowing rather than coming round.
            if (nPosition < INT32_MAX)
                ++nPosition;
            return nPosition >= 0 && static_cast<uint32_t>(nPosition) < count
                       ? vNames[static_cast<size_t>(nPosition)].c_str()
                       : nullptr;
        case PLAY_LIST_CYCLIC:
            nPosition = static_cast<int32_t>((static_cast<uint32_t>(nPosition) + 1) % count);
            return vNames[static_cast<size_t>(nPosition)].c_str();
        case PLAY_LIST_SHUFFLED:
            return NextShuffled();
        default:
            return nullptr;
    }
}

// Each refill is dealt but its first name: the answer is what lies last
// once the back name went. A single name would be refilled for ever, so it
// is answered as it is.
const char* CPlayList::NextShuffled() {
    nPosition = 0;
    if (vBag.empty()) {
        if (vNames.size() == 1)
            return vNames.front().c_str();
        RefillBag();
    }
    vBag.pop_back();
    if (!vBag.empty())
        return vBag.back().c_str();
    if (vNames.size() == 1)
        return vNames.front().c_str();
    RefillBag();
    vBag.pop_back();
    return vBag.back().c_str();
}

void CPlayList::RefillBag() {
    vBag = vNames;
    for (size_t i = 1; i < vBag.size(); ++i)
        std::swap(vBag[i], vBag[static_cast<size_t>(NCrt::rand()) % (i + 1)]);
}

int CPlayList::Serialize(IStructureSaver* saver) {
    SerializeNames(saver, CHUNK_NAMES, vNames);
    SerializeNames(saver, CHUNK_BAG, vBag);
    SerializeChunk(saver, CHUNK_POSITION, nPosition);
    SerializeChunk(saver, CHUNK_MODE, nMode);
    return 0;
}
