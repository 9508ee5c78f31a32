/*
 * Checks LoadSaveConfig on real files in a temporary working folder, with a recording profile
 * registered in place of the player's. Loading hands the configuration to the profile's LoadConfig
 * and then the default file to LoadDefaults; saving goes through LoadConfig with a writing tree,
 * and only when the profile says it has changed. The tests compare the recorded calls, the
 * profile's values and the bytes left on disk, including for damaged files, names outside the
 * folder and failed writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/scenario/IUserProfile.h"
#include "game/shell/systems/GameSystems.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NullUserProfile.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

// A profile of one number and one text, exchanged with the tree as the
// chunk "Profile"; it records what the configuration calls did.
class CRecordingProfile : public CNullUserProfile {
public:
    bool IsChanged() override { return bChanged; }
    void LoadConfig(IDataTree* tree) override {
        // Recorded before the chunk is looked for, so a call with a tree that holds no profile is
        // still seen.
        vCalls.push_back(tree->IsReading() ? "read config" : "write config");
        if (tree->StartChunk("Profile") == 0)
            return;
        tree->DataChunkInt("Volume", &nVolume);
        if (tree->StartChunk("Name") != 0) {
            if (tree->IsReading())
                sName.resize(static_cast<size_t>(tree->GetStringLength()));
            // The added zero gives the call room for a terminator and is taken off again: "player"
            // is seven bytes during the exchange and six afterwards.
            sName.push_back('\0');
            tree->DataChunkString(sName.data());
            sName.pop_back();
            tree->FinishChunk();
        }
        tree->FinishChunk();
    }
    void LoadDefaults(IDataTree* tree, bool replace) override {
        // Read into a local, so the defaults do not touch nVolume and a test can tell which file a
        // value came from. The record ends with the replace flag: "defaults 3 0" is volume 3
        // without replacing, and -1 means there was no profile chunk.
        int volume = -1;
        if (tree->StartChunk("Profile") != 0) {
            tree->DataChunkInt("Volume", &volume);
            tree->FinishChunk();
        }
        vCalls.push_back("defaults " + std::to_string(volume) + " " + std::to_string(replace));
    }

    bool bChanged = false;
    int nVolume = 0;
    std::string sName;
    std::vector<std::string> vCalls;
};

// Also serves as the expected bytes where a test checks that a file was left untouched.
std::string ConfigXML(int volume) {
    return "<?xml version=\"1.0\"?>\n<base><Profile Volume=\"" + std::to_string(volume) +
           "\"><Name>player</Name></Profile></base>\n";
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        pVars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
        ASSERT_NE(pVars, nullptr);
        // With neither name set, the files are config.cfg and defconf.cfg. The variables are found
        // through the registry and outlive the fixture, so TearDown removes them again for later
        // tests.
        pVars->RemoveVar("ConfigName");
        pVars->RemoveVar("DefaultConfigName");
    }
    void TearDown() override {
        pVars->RemoveVar("ConfigName");
        pVars->RemoveVar("DefaultConfigName");
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(oFolder.Path() / name); }

    CTempFolder oFolder;
    // Must stay declared after oFolder: it is built from that path, and it is destroyed first,
    // before the folder itself goes.
    CWorkingFolder oWorking{oFolder.Path()};
    CRefPtr<CRecordingProfile> pProfile = new CRecordingProfile;
    CRegistrySlot oProfileSlot{SINGLETON_USER_PROFILE, pProfile};
    IGlobalVars* pVars = nullptr;
};

TEST_F(ConfigTest, LoadingWithoutEitherFileFails) {
    EXPECT_FALSE(LoadSaveConfig(true));
    EXPECT_TRUE(pProfile->vCalls.empty());
}

TEST_F(ConfigTest, LoadingReadsTheConfigurationThenTheDefaults) {
    oFolder.Write("config.cfg", ConfigXML(7));
    oFolder.Write("defconf.cfg", ConfigXML(3));
    ASSERT_TRUE(LoadSaveConfig(true));
    EXPECT_EQ(pProfile->vCalls, (std::vector<std::string>{"read config", "defaults 3 0"}));
    // The 3 of the default file has not replaced the 7.
    EXPECT_EQ(pProfile->nVolume, 7);
    EXPECT_EQ(pProfile->sName, "player");
}

TEST_F(ConfigTest, LoadingOnlyTheDefaultsOrAnEmptyConfiguration) {
    // A missing and an empty configuration give the same result: success, with no call to
    // LoadConfig.
    const struct {
        bool configExists;
        const char* config;
    } CASES[] = {{false, ""}, {true, ""}};
    for (const auto& test : CASES) {
        pProfile->vCalls.clear();
        std::filesystem::remove(oFolder.Path() / "config.cfg");
        if (test.configExists)
            oFolder.Write("config.cfg", test.config);
        oFolder.Write("defconf.cfg", ConfigXML(3));
        EXPECT_TRUE(LoadSaveConfig(true));
        EXPECT_EQ(pProfile->vCalls, std::vector<std::string>{"defaults 3 0"}) << test.configExists;
    }
}

// A file the player owns that is cut short or is no XML reads as an empty
// one, is said on the debugger and stays as it was; the other file applies.
TEST_F(ConfigTest, ADamagedFileReadsAsEmptyAndIsLeftAlone) {
    const std::string whole = ConfigXML(7);
    // A document cut in half, text without markup, and a tag that is never closed.
    const std::string damaged[] = {whole.substr(0, whole.size() / 2), "not xml at all", "<base><Profile"};
    for (const std::string& bytes : damaged) {
        for (const bool damagedIsConfig : {true, false}) {
            SCOPED_TRACE(bytes + (damagedIsConfig ? " as config.cfg" : " as defconf.cfg"));
            const char* damagedName = damagedIsConfig ? "config.cfg" : "defconf.cfg";
            oFolder.Write("config.cfg", damagedIsConfig ? bytes : ConfigXML(7));
            oFolder.Write("defconf.cfg", damagedIsConfig ? ConfigXML(3) : bytes);
            pProfile->vCalls.clear();
            pProfile->nVolume = 0;
            // Made anew for each case, so the message of an earlier case cannot satisfy the search
            // below.
            CDebugOutputCapture debugger;
            EXPECT_TRUE(LoadSaveConfig(true));
            EXPECT_EQ(pProfile->nVolume, damagedIsConfig ? 0 : 7);
            if (damagedIsConfig) {
                // Unlike a file of no bytes, a damaged one still reaches LoadConfig, with a tree
                // that holds no profile.
                EXPECT_EQ(pProfile->vCalls, (std::vector<std::string>{"read config", "defaults 3 0"}));
            }
            EXPECT_NE(
                debugger.Text().find(std::string(".\\") + damagedName + "\" is damaged and is read as empty"),
                std::string::npos)
                << debugger.Text();
            EXPECT_EQ(oFolder.Read(damagedName), bytes);
        }
    }
}

TEST_F(ConfigTest, TheFileNamesComeFromTheGlobalVariables) {
    pVars->SetVar("ConfigName", "Profiles\\Mine.cfg");
    pVars->SetVar("DefaultConfigName", "Defaults.cfg");
    oFolder.Write("Profiles/Mine.cfg", ConfigXML(9));
    oFolder.Write("Defaults.cfg", ConfigXML(4));
    // A decoy under the usual name: its volume of 1 must not be loaded, and the save below must
    // not change it.
    oFolder.Write("config.cfg", ConfigXML(1));
    ASSERT_TRUE(LoadSaveConfig(true));
    EXPECT_EQ(pProfile->nVolume, 9);
    EXPECT_EQ(pProfile->vCalls.back(), "defaults 4 0");

    pProfile->bChanged = true;
    pProfile->nVolume = 12;
    ASSERT_TRUE(LoadSaveConfig(false));
    // The file held 9 before, so finding 12 shows that the save went to the named file.
    EXPECT_NE(oFolder.Read("Profiles/Mine.cfg").find("12"), std::string::npos);
    EXPECT_EQ(oFolder.Read("config.cfg"), ConfigXML(1));
}

// The configuration lies in the game's folder: a name that leads out of it
// is no file, read or written.
TEST_F(ConfigTest, ANameThatLeadsOutOfTheGamesFolderIsNoFile) {
    // The current folder is one level below the temporary one, so victim.txt lies just outside it
    // and can be reached by a single step up.
    const std::filesystem::path game = oFolder.Path() / "game";
    std::filesystem::create_directories(game);
    const CWorkingFolder inside(game);
    oFolder.Write("victim.txt", ConfigXML(5));
    // One step up, a path that goes down one and up two, and the absolute path in its Windows and
    // its native form.
    const std::string names[] = {"..\\victim.txt", "sub\\..\\..\\victim.txt", oFolder.Windows("victim.txt"),
                                 (oFolder.Path() / "victim.txt").string()};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        pVars->SetVar("ConfigName", name.c_str());
        pVars->SetVar("DefaultConfigName", name.c_str());
        pProfile->nVolume = 0;
        EXPECT_FALSE(LoadSaveConfig(true));
        EXPECT_EQ(pProfile->nVolume, 0);
        // Without the changed mark the save would succeed without writing and the name would not
        // be put to the test.
        pProfile->bChanged = true;
        EXPECT_FALSE(LoadSaveConfig(false));
        EXPECT_EQ(oFolder.Read("victim.txt"), ConfigXML(5));
    }
    // The refused saves must leave nothing behind in the game's folder either.
    EXPECT_TRUE(std::filesystem::is_empty(game));
}

TEST_F(ConfigTest, SavingAnUnchangedProfileWritesNothing) {
    pProfile->bChanged = false;
    EXPECT_TRUE(LoadSaveConfig(false));
    EXPECT_TRUE(pProfile->vCalls.empty());
    EXPECT_FALSE(Exists("config.cfg"));
}

TEST_F(ConfigTest, SavingReplacesTheConfigurationWhole) {
    oFolder.Write("config.cfg", ConfigXML(1));
    pProfile->bChanged = true;
    pProfile->nVolume = 42;
    pProfile->sName = "someone else";
    ASSERT_TRUE(LoadSaveConfig(false));
    EXPECT_EQ(pProfile->vCalls, std::vector<std::string>{"write config"});
    // No temporary file may remain beside the configuration once the save has succeeded.
    EXPECT_FALSE(Exists("config.cfg.tmp"));

    // A fresh profile starts with volume 0 and no name, so the values checked below can only have
    // come from the file.
    CRefPtr<CRecordingProfile> reader = new CRecordingProfile;
    oProfileSlot.Set(reader);
    ASSERT_TRUE(LoadSaveConfig(true));
    EXPECT_EQ(reader->nVolume, 42);
    EXPECT_EQ(reader->sName, "someone else");
}

// The disk refusing bytes part way must not cost the player the
// configuration saved before.
TEST_F(ConfigTest, AFailedWriteKeepsTheOldConfiguration) {
    oFolder.Write("config.cfg", ConfigXML(1));
    pProfile->bChanged = true;
    // A name of 65536 bytes cannot fit under the limit of 1000, so the write fails after it has
    // begun.
    pProfile->sName.assign(64 * 1024, 'n');
    {
        CFileSizeLimit limit(1000);
        EXPECT_FALSE(LoadSaveConfig(false));
    }
    EXPECT_EQ(oFolder.Read("config.cfg"), ConfigXML(1));
    EXPECT_FALSE(Exists("config.cfg.tmp"));
}

TEST_F(ConfigTest, WithoutAProfileNothingIsReadOrWritten) {
    oFolder.Write("config.cfg", ConfigXML(1));
    // With no profile registered both directions report failure, and the existing file keeps its
    // bytes.
    oProfileSlot.Set(nullptr);
    EXPECT_FALSE(LoadSaveConfig(true));
    EXPECT_FALSE(LoadSaveConfig(false));
    EXPECT_EQ(oFolder.Read("config.cfg"), ConfigXML(1));
}

}  // namespace
