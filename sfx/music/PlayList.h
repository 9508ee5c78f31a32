#pragma once
// The play list behind IPlayList. In shuffled order it deals from a bag: a
// shuffled copy of the names (the C run-time's rand, never seeded here),
// handed out from its back, and refilled once it runs empty.

#include <cstdint>
#include <string>
#include <vector>

#include "kavio/IStructureSaver.h"
#include "sfx/IPlayList.h"

constexpr int CLASS_ID_PLAY_LIST = 0x10090006;

class CPlayList : public CTRefCount<IPlayList> {
public:
    static constexpr ChunkID CHUNK_NAMES = 1;
    static constexpr ChunkID CHUNK_BAG = 2;
    static constexpr ChunkID CHUNK_POSITION = 3;
    static constexpr ChunkID CHUNK_MODE = 4;
    // Each name of a list, in order.
    static constexpr ChunkID CHUNK_LIST_NAME = 1;

    int Serialize(IStructureSaver* saver) override;
    void Clear() override;
    void SetMode(int mode) override { nMode = mode; }
    void Add(const char* melody) override;
    const char* GetNext() override;

protected:
    void ClearContents() override;

private:
    const char* NextShuffled();
    void RefillBag();

    std::vector<std::string> vNames;
    std::vector<std::string> vBag;
    int32_t nPosition = -1;
    int32_t nMode = PLAY_LIST_CYCLIC;
};
