// Writes the starting corpus of the saved-game fuzz target into the folder
// given as the only argument: a game of a chapter, with screens, delayed
// commands, variables, players, recorded orders and the tracker held aside,
// saved by the save command (the header form), the same game of a random
// mission, and the main loop's game state alone (the header-less form), also
// with one screen stacked more often than a saved game may name it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/SavedGameForms.h"
#include "game/shell/commands/ICEnableMessageProcessing.h"
#include "game/shell/commands/ICPauseGame.h"
#include "game/shell/commands/ICPopInterface.h"
#include "game/shell/commands/ICSendCommand.h"
#include "game/shell/saves/SavedGames.h"
#include "kavio/IRandomGenSeed.h"

namespace {

std::string FileText(const std::filesystem::path& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// The tracker of a random mission, which names the mission's map and seed.
class CRandomMissionTracker : public CScenarioTracker2 {
public:
    void GetRandomMissionInfo(const char*, SRandomMissionInfo* info, IRandomGenSeed** seed) override {
        *info = {77, "chapters\\c1\\units.xml", 3, "graph", 90};
        auto* made = static_cast<IRandomGenSeed*>(
            GetKavioBinding().pSLS->GetFactory()->CreateObject(CLASS_ID_RANDOM_GEN_SEED));
        made->InitZero();
        pSeed = made;
        // The caller owns a reference of what it gets.
        made->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
        *seed = made;
    }

private:
    CRefPtr<IRandomGenSeed> pSeed;
};

void PlayAWhile(CSavedGameWorld& world) {
    SetVar("Chapter.Current.Name", SAVED_GAME_CHAPTER);
    SetVar("Mission.Current.Name", "missions\\random");
    SetVar("Test.Saved", "a value");
    world.pLoop->PushInterface(new CNamedScreen("main menu"));
    world.pLoop->PushInterface(new CNamedScreen("mission"));
    world.pLoop->Command(CLASS_ID_IC_SEND_COMMAND, "1048595");
    world.pLoop->Command(CLASS_ID_IC_ENABLE_MESSAGE_PROCESSING, "1");
    world.pLoop->Command(CLASS_ID_IC_POP_INTERFACE, "");
    world.pLoop->Command(CLASS_ID_IC_PAUSE_GAME, "1");

    CSinglePlayerGame& game = world.oGame;
    game.pTracker->AddPlayer(0)->SetName(L"Anna");
    game.pTracker->AddPlayer(1)->SetName(L"Boris");
    game.pHistory->Clear();
    IRefCount* tank = game.pLogic->AddObject();
    SGroupUnit units[] = {{tank, 0}};
    const GroupID group = game.pTransceiver->RegisterGroup(units, 1);
    game.Frame(100);
    game.pTransceiver->ShowAreas(group, 1, true);
    game.pTransceiver->UnregisterGroup(group);
    world.pLoop->StoreScenarioTracker();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const CTempFolder game;
    const CChapterData data;
    CSavedGameWorld world(game.Path());
    PlayAWhile(world);
    WriteSeed(folder, "state.sav",
              Save([&](IStructureSaver* saver) { world.pLoop->SerializeGame(saver, nullptr); },
                   CommonFactoryWithSavedGameClasses()));

    SaveGame(world.pLoop, "game.sav", true);
    const std::filesystem::path saved = game.Path() / "saves" / "game.sav";
    if (!std::filesystem::exists(saved))
        return 1;
    WriteSeed(folder, "game.sav", FileText(saved));

    CRefPtr<CRandomMissionTracker> random = new CRandomMissionTracker;
    const CRegistrySlot trackerSlot(SINGLETON_SCENARIO_TRACKER, random);
    SetVar("AreWeInMission", "1");
    SetVar("Mission.missions\\random.Random", "1");
    SaveGame(world.pLoop, "random.sav", true);
    RemoveVar("AreWeInMission");
    if (!std::filesystem::exists(game.Path() / "saves" / "random.sav"))
        return 1;
    WriteSeed(folder, "random.sav", FileText(game.Path() / "saves" / "random.sav"));

    // One screen stacked as often as its count word holds short of what the
    // program keeps free, which a reader beside the saver's own references
    // cannot take whole.
    CRefPtr<IInterface> repeated = new CNamedScreen("repeated");
    for (uint32_t i = 0; i < REF_FIELD_MAX - REF_KEPT_FREE; ++i)
        world.pLoop->PushInterface(repeated);
    WriteSeed(folder, "repeated-screen.sav",
              Save([&](IStructureSaver* saver) { world.pLoop->SerializeGame(saver, nullptr); },
                   CommonFactoryWithSavedGameClasses()));
    return 0;
}
