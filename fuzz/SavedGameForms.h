#pragma once
// What the saved-game fuzz target and its seed program share: a screen class
// that saves its name, in the common factory beside the program's classes;
// the data folder of a chapter with a fixed and a random mission, mounted as
// the main data storage with a database over it; and the game around a main
// loop, each service of it in the registry for the object's life.

#include <filesystem>
#include <string>
#include <utility>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/scenario/UserProfile.h"
#include "game/shell/mainloop/MainLoop.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/serial/ValueForms.h"
#include "kavio/services/ConsoleBuffer.h"
#include "outside/screens/IInterface.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/game/shell/commands/RecordingMainLoop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/support/WorkingFolder.h"

constexpr int CLASS_ID_NAMED_SCREEN = 0x7E5A0101;

// A screen of the game whose state is its name.
class CNamedScreen : public CSilentScreen {
public:
    CNamedScreen() = default;
    explicit CNamedScreen(std::string name) : sName(std::move(name)) {}

    int Serialize(IStructureSaver* saver) override {
        SerializeChunk(saver, CHUNK_NAME, sName);
        return 0;
    }

private:
    static constexpr ChunkID CHUNK_NAME = 1;
    std::string sName;
};

class CNamedScreenClass : public CBasicObjectFactory {
public:
    CNamedScreenClass() { RegisterType<CNamedScreen>(CLASS_ID_NAMED_SCREEN); }
};

// The common factory with the program's classes and the screen's.
inline IObjectFactory* CommonFactoryWithSavedGameClasses() {
    static CNamedScreenClass screenClass;
    static const bool added =
        (CommonFactoryWithGameClasses(), GetKavioBinding().pSLS->AddFactory(&screenClass), true);
    (void)added;
    return GetKavioBinding().pSLS->GetFactory();
}

constexpr char SAVED_GAME_CHAPTER[] = "chapters\\c1";

// The chapter's file and its missions' as the database reads them.
inline void WriteChapterData(const CTempFolder& data) {
    const auto write = [&](const std::string& file, SBasicGameStats& record) {
        data.Write(file, WriteTree([&](IDataTree* tree) {
                       tree->StartChunk("RPG");
                       record.SerializeTree(tree);
                       tree->FinishChunk();
                   }));
    };
    SMissionStats fixed;
    write("missions/fixed.xml", fixed);
    SMissionStats random;
    random.TemplateMap = "templates\\t1";
    write("missions/random.xml", random);
    SChapterStats chapter;
    chapter.Missions.resize(2);
    chapter.Missions[0].Mission = "missions\\fixed";
    chapter.Missions[1].Mission = "missions\\random";
    chapter.Missions[1].AllBonuses = {"bonus"};
    write("chapters/c1.xml", chapter);
}

// A data folder of the chapter, the main data storage for the object's life.
class CChapterData {
public:
    CChapterData() {
        Restore();
        CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->CreateStorage(
            (oFolder.Windows() + "\\").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
        oStorageSlot.Set(storage);
    }

    // Writes the files again: a load writes the chapter back to its file.
    void Restore() const { WriteChapterData(oFolder); }

private:
    CTempFolder oFolder;
    CRegistrySlot oStorageSlot{GetSingletonGlobal_Hook(), 0};
};

// The single-player game with a fresh console, the player's profile, a
// database over the main data storage and a main loop made in the game
// folder, whose "saves" folder the saves go to.
class CSavedGameWorld {
public:
    explicit CSavedGameWorld(const std::filesystem::path& gameFolder) {
        CommonFactoryWithSavedGameClasses();
        const CWorkingFolder here(gameFolder);
        pLoop = new CMainLoop;
    }

    CRefPtr<CConsoleBuffer> pConsole = new CConsoleBuffer;
    CRegistrySlot oConsoleSlot{SINGLETON_CONSOLE_BUFFER, pConsole.Get()};
    CSinglePlayerGame oGame;
    CRefPtr<CUserProfile> pProfile = new CUserProfile;
    CRegistrySlot oProfileSlot{SINGLETON_USER_PROFILE, pProfile.Get()};
    CRefPtr<IObjectsDB> pDatabase = CreateObjectsDB();
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase.Get()};
    CRefPtr<CMainLoop> pLoop;
};
