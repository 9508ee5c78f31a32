// The MOD change on real folders: which MOD folders activate, what the rest
// of the program sees of the active MOD, and the reload that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/commands/ICChangeMOD.h"
#include "game/shell/commands/ModFolder.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/game/shell/commands/RecordingServices.h"
#include "tests/support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

// Wraps the given elements in a complete document, so only their content varies between cases. An
// empty `values` gives a description that still parses but names nothing, unlike the zero-length
// file of the Empty folder.
std::string ModXML(const std::string& values) { return "<?xml version=\"1.0\"?><base>" + values + "</base>"; }

// The calls that must follow SetMOD, in this order. The tests compare the whole log with it, so a
// missing, additional or swapped call fails them. The numbers are logged arguments:
// `ClearResources 1` is a call with true.
const Lines RELOAD = {"ClearResources 1",
                      "Texts.Clear 0",
                      "ClearInterfaces",
                      "Inspector.ClearEntries",
                      "Inspector.InspectStorage main",
                      "GDB.Load",
                      "GetFont fonts\\medium",
                      "SetFont"};

struct ModChangeTest : ::testing::Test {
    void SetUp() override {
        // The log is one static vector shared by the whole test program, so it may still hold
        // lines of an earlier test.
        CallLog().clear();
        // Folders on disk keep the case they were made with; the commands
        // name them in lower case.
        game.Write("data/base.txt", "base");
        // Asked for as "MyMod" or "mymod", this folder must be found under either spelling.
        game.Write("mods/MyMod/data/mod.xml",
                   ModXML("<MODName>Tank Wars</MODName><MODVersion>2.5</MODVersion>"));
        game.Write("mods/MyMod/data/units/extra.xml", "extra");
        // Folder, data directory and file name are all in upper or mixed case here, and the
        // description has no MODName, so the same folder also serves the test of default values.
        game.Write("mods/Upper/DATA/MOD.XML", ModXML("<MODVersion>3</MODVersion>"));
        game.Write("mods/Bare/data/units/extra.xml", "bare");
        // Damaged descriptions: a player's download may be cut short.
        game.Write("mods/Empty/data/mod.xml", "");
        game.Write("mods/Empty/data/units/extra.xml", "empty");
        // The text ends inside the MODName value, before any closing tag. Part of a name is there
        // to read, yet the folder must not activate.
        game.Write("mods/Cut/data/mod.xml", "<?xml version=\"1.0\"?><base><MODName>Tank W");
        game.Write("mods/Cut/data/units/extra.xml", "cut");
        // Reached only by a name that climbs out of the mods folder.
        game.Write("outside/data/mod.xml", ModXML("<MODName>Escaped</MODName>"));
        // The main loop double hands this out from GetGameFolder, with the closing backslash
        // already in place.
        mainLoop->sGameFolder = game.Windows() + "\\";
        // Opened over the base data folder alone. The same object is registered as the main
        // storage below, so `Sees` looks through the storage that the command changes.
        main = GetKavioBinding().pSLS->CreateStorage(game.Windows("data\\").c_str(), STREAM_ACCESS_READ,
                                                     STORAGE_TYPE_MOD);
        // Built last, because `main` is null until the storage above exists and the list takes
        // bare pointers.
        services = std::make_unique<CRegisteredServices>(
            std::vector<std::pair<int, IRefCount*>>{{SINGLETON_MAIN_STORAGE, main.Get()},
                                                    {SINGLETON_USER_PROFILE, profile.Get()},
                                                    {SINGLETON_TEXT_MANAGER, texts.Get()},
                                                    {0x100101F4, inspector.Get()},
                                                    {SINGLETON_OBJECTS_DB, database.Get()},
                                                    {SINGLETON_FONT_MANAGER, fonts.Get()},
                                                    {SINGLETON_GFX, gfx.Get()}});
    }
    // Services are unregistered while the doubles they point to still live. The variables belong
    // to a registry that is not among those services and outlasts the test, so the three MOD names
    // are removed by hand; otherwise the next test could find them set.
    void TearDown() override {
        services.reset();
        for (const char* name : {"MOD.Active", "MOD.Name", "MOD.Version"})
            Vars()->RemoveVar(name);
    }
    static IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }
    // Gives "(none)" for a variable that does not exist, which keeps it apart from one that exists
    // with an empty text.
    static std::string Var(const char* name) {
        const char* value = Vars()->GetVar(name);
        return value != nullptr ? value : "(none)";
    }
    // Runs a change to the MOD named `param` and gives the calls it made.
    Lines Change(const char* param) {
        // Dropping older lines first makes the result hold this change alone, even when a test
        // makes several. The log is returned as a copy, so a later change does not alter a result
        // already taken.
        CallLog().clear();
        CRefPtr<CICChangeMOD> command = new CICChangeMOD;
        command->Configure(param);
        command->Exec(mainLoop);
        return CallLog();
    }
    bool Sees(const char* name) { return main->IsExist(name); }

    CTempFolder game;
    CRefPtr<CRecordingMainLoop> mainLoop = new CRecordingMainLoop;
    CRefPtr<IDataStorage> main;
    CRefPtr<CRecordingProfile> profile = new CRecordingProfile;
    CRefPtr<CRecordingTextManager> texts = new CRecordingTextManager;
    CRefPtr<CRecordingInspector> inspector = new CRecordingInspector;
    CRefPtr<CRecordingObjectsDB> database = new CRecordingObjectsDB;
    CRefPtr<CRecordingFontManager> fonts = new CRecordingFontManager;
    CRefPtr<CRecordingGFX> gfx = new CRecordingGFX;
    // Declared after the objects it points to, so it is also destroyed before them.
    std::unique_ptr<CRegisteredServices> services;
};

TEST_F(ModChangeTest, AFolderWithItsDescriptionBecomesTheModLayer) {
    // The name given as "MyMod" reaches the profile in lower case with a backslash added.
    Lines expected = {"SetMOD mymod\\"};
    expected.insert(expected.end(), RELOAD.begin(), RELOAD.end());
    EXPECT_EQ(Change("MyMod"), expected);
    EXPECT_EQ(Var("MOD.Active"), "1");
    EXPECT_EQ(Var("MOD.Name"), "Tank Wars");
    EXPECT_EQ(Var("MOD.Version"), "2.5");
    EXPECT_EQ(profile->sMOD, "mymod\\");
    // This file exists only in the MOD and base.txt only in the base folder. Seeing both shows
    // that the MOD is laid over the base data and does not replace it.
    EXPECT_TRUE(Sees("units\\extra.xml"));
    EXPECT_TRUE(Sees("base.txt"));
}

TEST_F(ModChangeTest, MissingValuesOfTheDescriptionTakeTheirDefaults) {
    Change("upper");
    EXPECT_EQ(Var("MOD.Active"), "1");
    EXPECT_EQ(Var("MOD.Name"), "MyMOD");
    EXPECT_EQ(Var("MOD.Version"), "3");
    // The file is rewritten after the fixture made it, so the defaults seen next come from reading
    // the description during the change itself.
    game.Write("mods/MyMod/data/mod.xml", ModXML(""));
    Change("mymod");
    EXPECT_EQ(Var("MOD.Name"), "MyMOD");
    EXPECT_EQ(Var("MOD.Version"), "1.0");
}

TEST_F(ModChangeTest, ChangingToTheActiveModReloadsAgain) {
    Change("mymod");
    Lines expected = {"SetMOD mymod\\"};
    expected.insert(expected.end(), RELOAD.begin(), RELOAD.end());
    EXPECT_EQ(Change("mymod"), expected);
    EXPECT_TRUE(Sees("units\\extra.xml"));
}

// Every case starts with MyMod active, and ends with no MOD at all: the
// layer, the variables and the profile's name are gone, and the reload runs.
TEST_F(ModChangeTest, AnythingButAPlainFolderWithItsDescriptionTurnsModsOff) {
    // One closing backslash is allowed, as "mymod\" shows elsewhere, but the literal with four
    // backslashes ends in two and is refused. The `outside` folder has a complete description, so
    // its cases fail for the path they take and not for a missing file.
    const char* params[] = {
        "",
        nullptr,
        "bare",     // no mod.xml
        "empty",    // an empty mod.xml
        "cut",      // a mod.xml cut short
        "missing",  // no folder
        "..\\outside",
        "../outside",
        "mods\\..\\..\\outside",
        "..",
        ".",
        "\\",
        "c:\\mods\\mymod",
        "/tmp",
        "mymod\\\\",
        "my\\mod",
    };
    // The name is empty, so the logged line ends with the space of its format.
    Lines expected = {"SetMOD "};
    expected.insert(expected.end(), RELOAD.begin(), RELOAD.end());
    for (const char* param : params) {
        SCOPED_TRACE(param ? param : "(null)");
        // MyMod is activated anew in every round, since the round before left no MOD.
        Change("mymod");
        // Stops the test here if activation failed, because the checks below would then pass
        // without anything having been turned off.
        ASSERT_EQ(Var("MOD.Active"), "1");
        EXPECT_EQ(Change(param), expected);
        EXPECT_EQ(Var("MOD.Active"), "(none)");
        EXPECT_EQ(Var("MOD.Name"), "(none)");
        EXPECT_EQ(Var("MOD.Version"), "(none)");
        EXPECT_EQ(profile->sMOD, "");
        EXPECT_FALSE(Sees("units\\extra.xml"));
        EXPECT_TRUE(Sees("base.txt"));
    }
}

TEST_F(ModChangeTest, TurningModsOffWithoutAnActiveModStillReloads) {
    Lines expected = {"SetMOD "};
    expected.insert(expected.end(), RELOAD.begin(), RELOAD.end());
    EXPECT_EQ(Change(""), expected);
}

// Needs no folders or services, since only the name is examined. An empty result means refusal:
// one closing backslash is dropped, and what remains may hold no slash, backslash or colon and may
// not be "." or "..". Dots within a longer name are fine, so "..mod\" gives "..mod".
TEST(ModFolderTest, OnlyASinglePlainFolderNameIsKept) {
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"mymod\\", "mymod"},
        {"mymod", "mymod"},
        {"My Mod 2\\", "My Mod 2"},
        {"", ""},
        {"\\", ""},
        {"mymod\\\\", ""},
        {"..\\", ""},
        {".\\", ""},
        {"..", ""},
        {"a\\b\\", ""},
        {"a/b", ""},
        {"c:", ""},
        {"c:mod", ""},
        {"\\mods\\x\\", ""},
        {"/mods", ""},
        {"..mod\\", "..mod"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainModFolder(c.name), c.folder) << c.name;
}

}  // namespace
