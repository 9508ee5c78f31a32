/*
 * Sets up a running device with an empty log, records what the engine asks its managers to free,
 * and builds the lines a test expects to compare with that record. Both managers write into one
 * shared log, so the order between them is kept as well.
 */
#include "tests/gfx/engine/BufferTestSupport.h"

#include <iterator>

#include "base/KavioBinding.h"
#include "gfx/IMeshManager.h"
#include "gfx/ITextureManager.h"

int CRecordingManager::Clear(int mode, int frame, int bytes) {
    pLog->push_back(sName + " Clear " + std::to_string(mode) + " " + std::to_string(frame) + " " +
                    std::to_string(bytes));
    return 0;
}

CRecordingManagers::CRecordingManagers() {
    GetKavioBinding().pSingleton->Register(SINGLETON_TEXTURE_MANAGER, new CRecordingManager("texture", &log));
    GetKavioBinding().pSingleton->Register(SINGLETON_MESH_MANAGER, new CRecordingManager("mesh", &log));
}

// Removing the managers first matters because they hold a pointer to the log, which is destroyed
// after this body.
CRecordingManagers::~CRecordingManagers() {
    GetKavioBinding().pSingleton->Remove(SINGLETON_TEXTURE_MANAGER);
    GetKavioBinding().pSingleton->Remove(SINGLETON_MESH_MANAGER);
}

std::vector<std::string> FreeingRounds(int frame, int bytes, int rounds) {
    std::vector<std::string> asked;
    // For frame 10 these are 5, 10 and 11. There are only three rounds, so asking for four gives
    // the same twelve lines as three.
    const int unusedSince[] = {frame - 5, frame, frame + 1};
    for (int round = 0; round < rounds && round < static_cast<int>(std::size(unusedSince)); ++round) {
        const std::string lru =
            " Clear 2 " + std::to_string(unusedSince[round]) + " " + std::to_string(bytes);
        asked.insert(asked.end(), {"texture Clear 1 0 0", "mesh Clear 1 0 0", "texture" + lru, "mesh" + lru});
    }
    return asked;
}

void CBufferEngineFixture::SetUp() {
    StartDevice();
    d3d->log.clear();
}

std::vector<std::string> BufferCallLines(const std::vector<std::string>& log) {
    std::vector<std::string> calls;
    // The trailing space in each prefix keeps longer call names out, and a line can match only one
    // prefix, so it is added once.
    for (const std::string& line : log)
        for (const char* prefix : {"CreateVertexBuffer ", "CreateIndexBuffer ", "Lock ", "Unlock "})
            if (line.starts_with(prefix))
                calls.push_back(line);
    return calls;
}
