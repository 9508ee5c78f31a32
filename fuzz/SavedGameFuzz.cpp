// Reads arbitrary bytes as a saved game, loaded as the load command does: the
// bytes lie in the saves folder of a temporary game folder, and LoadGame
// reads the header, the random mission's record and seed, and then the game
// state through a structure saver of the common factory (the program's
// classes and a screen class), which the main loop loads once the state
// holds a game. The loaded game is saved again into memory, as the next save
// does. Each run has its own single-player game, profile, database, console
// and main loop; the global variables and the random generator, which a load
// replaces, and the chapter file, which it writes, are put back after it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/SavedGameForms.h"
#include "game/shell/saves/SavedGames.h"
#include "kavio/ISingleton.h"
#include "tests/support/SaverTestSupport.h"

namespace {

constexpr char SAVE_NAME[] = "fuzz.sav";

// The state of a service that outlives the runs, put back when the object goes.
class CKeptState {
public:
    explicit CKeptState(int id)
        : pObject(FindSingleton<IRefCount>(id)),
          oBytes(Save([this](IStructureSaver* saver) { pObject->Serialize(saver); })) {}
    ~CKeptState() { pObject->Serialize(Open(oBytes)); }
    CKeptState(const CKeptState&) = delete;
    CKeptState& operator=(const CKeptState&) = delete;

private:
    IRefCount* pObject;
    Bytes oBytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CTempFolder game;
    static const CChapterData chapter;
    const std::filesystem::path saves = game.Path() / "saves";
    std::filesystem::create_directories(saves);
    std::ofstream(saves / SAVE_NAME, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    chapter.Restore();

    const CKeptState vars(SINGLETON_GLOBAL_VARS);
    const CKeptState random(SINGLETON_RANDOM_GEN);
    CSavedGameWorld world(game.Path());
    LoadGame(world.pLoop, SAVE_NAME);
    Save([&](IStructureSaver* saver) { world.pLoop->SerializeGame(saver, nullptr); },
         CommonFactoryWithSavedGameClasses());
    return 0;
}
