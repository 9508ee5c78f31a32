#pragma once
// The engine with a device on the scripted Direct3D, for the tests of its
// buffers, and texture and mesh managers that write down what the engine
// asks them to clear.

#include <string>
#include <vector>

#include "base/share/ISharedManager.h"
#include "tests/gfx/engine/EngineTestSupport.h"

// Vertex formats: 28-byte vertices (position, diffuse, specular, one texture
// set) and 32-byte ones (position, normal, one texture set).
constexpr DWORD FVF_450 = 450;
constexpr DWORD FVF_274 = 274;
// Primitive types as IGFX takes them.
constexpr int LINES = 2;
constexpr int LINE_STRIP = 3;
constexpr int TRIANGLES = 4;
constexpr int TRIANGLE_STRIP = 5;

// Each Clear writes "<name> Clear <mode> <frame> <bytes>" into a log that
// the managers share, and drops nothing.
class CRecordingManager : public CTRefCount<ISharedManager> {
public:
    CRecordingManager(std::string name, std::vector<std::string>* log) : sName(std::move(name)), pLog(log) {}

    bool Init() override { return true; }
    void SetSerialMode(int /*mode*/) override {}
    void SetReloadMode(int /*mode*/) override {}
    int Clear(int mode, int frame, int bytes) override;

private:
    std::string sName;
    std::vector<std::string>* pLog;
};

// A texture manager ("texture") and a mesh manager ("mesh") registered as
// singletons for the object's life.
class CRecordingManagers {
public:
    CRecordingManagers();
    ~CRecordingManagers();
    CRecordingManagers(const CRecordingManagers&) = delete;
    CRecordingManagers& operator=(const CRecordingManagers&) = delete;

    std::vector<std::string> log;
};

// What the first `rounds` rounds of freeing resources ask the managers, in
// order, when the engine's frame number is `frame`: each round frees up to
// `bytes`, of what went unused since five frames ago, then since this
// frame, then since the next.
std::vector<std::string> FreeingRounds(int frame, int bytes, int rounds);

// The lines of a scripted log that create, lock or unlock buffers, in order.
std::vector<std::string> BufferCallLines(const std::vector<std::string>& log);

class CBufferEngineFixture : public CEngineFixture {
protected:
    // A device in 800 x 600, and an empty log.
    void SetUp() override;

    // The log lines that create, lock or unlock buffers, in order.
    std::vector<std::string> BufferCalls() const { return BufferCallLines(d3d->log); }
    int32_t FrameNumber() { return SaveEngine(engine).frameNumber; }
};
