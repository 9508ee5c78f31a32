/*
 * Checks the player's profile: its tables, its changed flag, and the way it brings the option
 * system and the input module into saving and loading. Both services are replaced in the singleton
 * registry by versions that still do most of their real work but log the calls they get to one
 * shared list. A test that saves, loads or asks for changes creates CProfileServices first,
 * because the profile finds its partners through the registry. LoadConfig both writes and reads,
 * depending on the tree it is given, so round trips run through that one method.
 */
#include "game/scenario/UserProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavio/ISingleton.h"
#include "kavio/options/OptionSystem.h"
#include "outside/input/Input.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// One list for both services, so that the order of calls across them can be checked.
std::vector<std::string> callLog;

// Logs a call from outside; calls that the service makes of itself while
// serving one are not the profile's and are left out.
class CCallDepth {
public:
    // The depth is raised while the real method runs, so a call that the service makes to itself
    // finds it above 0 and is not logged. The result is kept in a variable so that the depth can
    // drop before returning, which means serve has to return a value.
    template <class F>
    auto Log(const std::string& call, F serve) {
        if (nDepth == 0)
            callLog.push_back(call);
        ++nDepth;
        auto result = serve();
        --nDepth;
        return result;
    }

private:
    // Belongs to one service, so a call from one service to the other would still show in the log.
    int nDepth = 0;
};

// Adds the flag to the logged name, as in "options.LoadTree 1", so that a test sees which value
// was passed on.
std::string WithFlag(const char* call, bool flag) { return std::string(call) + (flag ? " 1" : " 0"); }

// The option system as it is, with its calls from the profile logged and
// its changed answer set by the test.
class CRecordingOptions : public COptionSystem {
public:
    bool bChangedAnswer = false;

    bool IsChanged() override {
        // Answers from the field without asking the base class, so a test can decide the outcome
        // without changing a real option.
        return oDepth.Log("options.IsChanged", [&] { return bChangedAnswer; });
    }
    bool SerializeTree(IDataTree* tree) override {
        return oDepth.Log("options.SerializeTree", [&] { return COptionSystem::SerializeTree(tree); });
    }
    void LoadTree(IDataTree* tree, bool replace) override {
        oDepth.Log(WithFlag("options.LoadTree", replace), [&] {
            COptionSystem::LoadTree(tree, replace);
            // Nothing uses this value; Log needs a result to store, and the wrapped method has
            // none.
            return 0;
        });
    }

private:
    CCallDepth oDepth;
};

// The input module's stand-in, with its calls from the profile logged.
class CRecordingInput : public CInput {
public:
    bool SerializeSettings(IDataTree* tree) override {
        return oDepth.Log("input.SerializeSettings", [&] { return CInput::SerializeSettings(tree); });
    }
    // The real answer is given here, so a test has to bind a key to make the input report a
    // change.
    bool IsSettingsChanged() override {
        return oDepth.Log("input.IsSettingsChanged", [&] { return CInput::IsSettingsChanged(); });
    }
    bool LoadDefaultSettings(IDataTree* tree, bool replace) override {
        return oDepth.Log(WithFlag("input.LoadDefaultSettings", replace),
                          [&] { return CInput::LoadDefaultSettings(tree, replace); });
    }

private:
    CCallDepth oDepth;
};

// The option system and the input module in the registry for one test.
class CProfileServices {
public:
    // Declared before the slots that register them, so both objects exist when the slots are
    // filled and outlive them when the members are destroyed in reverse order.
    CRefPtr<CRecordingOptions> pOptions = new CRecordingOptions;
    CRefPtr<CRecordingInput> pInput = new CRecordingInput;

    // The body runs after all members are set up, so anything logged during that time is dropped
    // as well, and a test starts with an empty list.
    CProfileServices() { callLog.clear(); }

private:
    CRegistrySlot oOptionsSlot{SINGLETON_OPTION_SYSTEM, pOptions.Get()};
    CRegistrySlot oInputSlot{SINGLETON_INPUT, pInput.Get()};
};

// Different arguments give keys that differ in the first field alone. The fixed last byte makes
// the end of the key visible in saved text.
GUID MissionGuid(unsigned char first) {
    GUID mission = {};
    mission.Data1 = first;
    mission.Data4[7] = 0xAB;
    return mission;
}

TEST(UserProfile, EveryChangeMarksTheProfileChangedAndARepeatDoesNot) {
    CProfileServices services;
    struct SCase {
        const char* name;
        // The lambdas below capture nothing, so they convert to a plain function pointer.
        void (*change)(CUserProfile*);
        bool changesAgain;
    };
    // The first four set a state, so repeating them adds nothing and leaves the flag clear. The
    // others mark the profile on every call: the counters because they grow, and the help screens
    // even when the variant is already shown or does not fit the mask.
    const SCase cases[] = {
        {"variable", [](CUserProfile* profile) { profile->SetVar("Autodetect.VideoCard", 11); }, false},
        {"cut scene", [](CUserProfile* profile) { profile->AddCutScene("movies\\intro_only"); }, false},
        {"MOD", [](CUserProfile* profile) { profile->SetMOD("mymod\\"); }, false},
        {"chat relation", [](CUserProfile* profile) { profile->SetChatRelation(L"Ann", 2); }, false},
        {"load counter", [](CUserProfile* profile) { profile->IncLoadCounter(MissionGuid(1)); }, true},
        {"help screen", [](CUserProfile* profile) { profile->SetHelpScreenShown(3, 1); }, true},
        {"help screen variant beyond the mask",
         [](CUserProfile* profile) { profile->SetHelpScreenShown(3, 20); }, true},
        {"template usage", [](CUserProfile* profile) { profile->AddTemplateUsage("t", 0, "g", 0, 9, 0); },
         true},
        {"flag", [](CUserProfile* profile) { profile->SetChanged(); }, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new profile for each case keeps the flag and the tables of one change from affecting
        // the next.
        CRefPtr<CUserProfile> profile = new CUserProfile;
        EXPECT_FALSE(profile->IsChanged());
        c.change(profile);
        EXPECT_TRUE(profile->IsChanged());
        // Writing the configuration clears the flag; the same change again
        // marks the profile only where it adds to what is there.
        WriteTree([&](IDataTree* tree) { profile->LoadConfig(tree); });
        // Neither service reports a change in this test, so the answer rests on the profile's own
        // flag.
        EXPECT_FALSE(profile->IsChanged());
        c.change(profile);
        EXPECT_EQ(profile->IsChanged(), c.changesAgain);
    }
}

TEST(UserProfile, LookupsOfMissingEntriesGiveZeroOrTheDefault) {
    CProfileServices services;
    CRefPtr<CUserProfile> profile = new CUserProfile;
    EXPECT_EQ(profile->GetVar("missing", 7), 7);
    // Asking again with another default shows that the first lookup did not store its default as
    // an entry.
    EXPECT_EQ(profile->GetVar("missing", 8), 8);
    EXPECT_FALSE(profile->IsChanged());
    EXPECT_EQ(profile->GetChatRelation(L"Ann"), 0);
    EXPECT_EQ(profile->GetLoadCounter(MissionGuid(1)), 0);
    EXPECT_EQ(profile->GetTemplateUsage("t"), 0);
    EXPECT_EQ(profile->GetTemplateGraphUsage("t", "g"), 0);
    EXPECT_EQ(profile->GetNumCutScenes(), 0);
    EXPECT_EQ(profile->GetCutScene(0), "");
    EXPECT_EQ(profile->GetMOD(), "");

    profile->SetVar("Autodetect.VideoCard", 11);
    EXPECT_EQ(profile->GetVar("Autodetect.VideoCard", -5), 11);
    // Names are compared with regard to case, so this spelling is a missing entry and gives the
    // default.
    EXPECT_EQ(profile->GetVar("autodetect.videocard", -5), -5);
    profile->IncLoadCounter(MissionGuid(1));
    profile->IncLoadCounter(MissionGuid(1));
    profile->IncLoadCounter(MissionGuid(2));
    EXPECT_EQ(profile->GetLoadCounter(MissionGuid(1)), 2);
    EXPECT_EQ(profile->GetLoadCounter(MissionGuid(2)), 1);
    // Three additions leave two entries: the second "b" is ignored, and the order is that of first
    // addition, not the alphabet.
    profile->AddCutScene("b");
    profile->AddCutScene("a");
    profile->AddCutScene("b");
    ASSERT_EQ(profile->GetNumCutScenes(), 2);
    EXPECT_EQ(profile->GetCutScene(0), "b");
    EXPECT_EQ(profile->GetCutScene(1), "a");
    // An index past the end or below zero gives an empty name, so callers may probe without
    // checking the range.
    EXPECT_EQ(profile->GetCutScene(2), "");
    EXPECT_EQ(profile->GetCutScene(-1), "");
}

TEST(UserProfile, HelpScreenVariantsCountModulo32InASixteenBitMask) {
    CRefPtr<CUserProfile> profile = new CUserProfile;
    // 33 modulo 32 is 1, which fits the mask and is kept as bit 1. 20 stays 20, which is beyond
    // bit 15, so nothing is stored for screen 4.
    profile->SetHelpScreenShown(3, 33);
    profile->SetHelpScreenShown(4, 20);
    // -1 is 31 as an unsigned number, beyond the mask.
    profile->SetHelpScreenShown(5, -1);
    // -31 is 1 as an unsigned number modulo 32.
    profile->SetHelpScreenShown(6, -31);
    // Variants 4 and 15 are asked because 20 and 31 would land there if the count wrapped at 16
    // instead of 32. Screen 7 was never set at all.
    const struct {
        int screen, variant;
        bool shown;
    } cases[] = {
        {3, 1, true},   {3, 33, true},  {3, 0, false}, {4, 20, false}, {4, 4, false},
        {5, 31, false}, {5, 15, false}, {6, 1, true},  {7, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile->IsHelpScreenShown(c.screen, c.variant), c.shown) << c.screen << " " << c.variant;
}

TEST(UserProfile, TemplateUsageCountsAnglesZeroToThreeOnly) {
    CRefPtr<CUserProfile> profile = new CUserProfile;
    // The number after each name is added to that name's count, and the last number is added to
    // the angle given before it.
    profile->AddTemplateUsage("t", 1, "g", 2, 3, 5);
    // Angle 4 here and -1 below lie outside the four counters, so both 7s are dropped, yet the
    // template and graph counts still grow. That gives 1 + 1 + 1 = 3 for "t" and 2 + 1 = 3 for its
    // graph "g".
    profile->AddTemplateUsage("t", 1, "h", 1, 4, 7);
    profile->AddTemplateUsage("t", 1, "g", 1, -1, 7);
    EXPECT_EQ(profile->GetTemplateUsage("t"), 3);
    EXPECT_EQ(profile->GetTemplateGraphUsage("t", "g"), 3);
    EXPECT_EQ(profile->GetTemplateGraphUsage("t", "h"), 1);
    EXPECT_EQ(profile->GetTemplateGraphUsage("u", "g"), 0);
    const int expected[] = {0, 0, 0, 5};
    for (int angle = 0; angle < 4; ++angle)
        EXPECT_EQ(profile->GetAnglesUsage(angle), expected[angle]);
    // An invalid angle gives -1, which sets it apart from a valid one that was never used and
    // gives 0.
    EXPECT_EQ(profile->GetAnglesUsage(4), -1);
    EXPECT_EQ(profile->GetAnglesUsage(-1), -1);
}

TEST(UserProfile, ChangedIsAskedOfTheOptionsThenTheInputThenTheProfile) {
    const struct {
        const char* what;
        bool options, input, own, changed;
        std::vector<std::string> asked;
    } cases[] = {
        {"options", true, true, true, true, {"options.IsChanged"}},
        {"input", false, true, true, true, {"options.IsChanged", "input.IsSettingsChanged"}},
        {"profile", false, false, true, true, {"options.IsChanged", "input.IsSettingsChanged"}},
        {"nothing", false, false, false, false, {"options.IsChanged", "input.IsSettingsChanged"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew in each pass, which empties the log and removes the key bound by the case
        // before.
        CProfileServices services;
        CRefPtr<CUserProfile> profile = new CUserProfile;
        services.pOptions->bChangedAnswer = c.options;
        if (c.input)
            services.pInput->Bind("fire", 32);
        if (c.own)
            profile->SetChanged();
        EXPECT_EQ(profile->IsChanged(), c.changed);
        EXPECT_EQ(callLog, c.asked);
    }
}

TEST(UserProfile, TheConfigurationHoldsOptionsInputAndTablesInTheirOrder) {
    CProfileServices services;
    services.pInput->Bind("fire", 32);
    CRefPtr<CUserProfile> saved = new CUserProfile;
    // One entry goes into each table, so that none of the containers looked for below is missing
    // for lack of content.
    saved->SetHelpScreenShown(3, 1);
    saved->AddCutScene("movies\\intro_only");
    saved->AddTemplateUsage("hills", 2, "g1", 3, 1, 4);
    saved->SetChatRelation(L"\u0416enya", 2);
    saved->SetMOD("mymod\\");
    saved->SetVar("Autodetect.VideoCard", 12);
    saved->IncLoadCounter(MissionGuid(7));
    saved->IncLoadCounter(MissionGuid(7));
    // The tree is open for writing, so LoadConfig saves here; the flag is cleared as part of it.
    const std::string text = WriteTree([&](IDataTree* tree) { saved->LoadConfig(tree); });
    EXPECT_EQ(callLog, (std::vector<std::string>{"options.SerializeTree", "input.SerializeSettings"}));
    EXPECT_FALSE(saved->IsChanged());

    // Each name must be found further on than the one before. The root element comes first in the
    // text, so even <Input> lies beyond position 0.
    size_t last = 0;
    for (const char* key : {"<Input>", "<HelpScreens>", "<CutScenes>", "<TemplatesUsage>", "<AnglesUsage>",
                            "<ChatRelations>", "<MOD>", "<Variables>", "<LoadCounters>"}) {
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key << " in " << text;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    // The relation and the mission key are raw bytes in hexadecimal text.
    EXPECT_NE(text.find("<data>02000000</data>"), std::string::npos) << text;
    // A key is 16 bytes, or 32 digits: 07 for the low byte of the first field, 14 zero bytes as 28
    // zeros, and ab for the last byte.
    const std::string missionText = "<GUID>07" + std::string(28, '0') + "ab</GUID>";
    EXPECT_NE(text.find("<item Counter=\"2\">" + missionText), std::string::npos) << text;

    // Takes over the registry while the first pair still exists, with no keys bound, so the
    // binding checked below can only come from the text.
    CProfileServices fresh;
    CRefPtr<CUserProfile> loaded = new CUserProfile;
    // These entries are not in the text and must be gone after loading. They also set the changed
    // flag, which the load has to clear.
    loaded->SetVar("Stale", 1);
    loaded->IncLoadCounter(MissionGuid(9));
    ReadTree(text, [&](IDataTree* tree) { loaded->LoadConfig(tree); });
    EXPECT_FALSE(loaded->IsChanged());
    EXPECT_EQ(fresh.pInput->GetBinding("fire"), 32);
    EXPECT_TRUE(loaded->IsHelpScreenShown(3, 1));
    ASSERT_EQ(loaded->GetNumCutScenes(), 1);
    EXPECT_EQ(loaded->GetCutScene(0), "movies\\intro_only");
    EXPECT_EQ(loaded->GetTemplateUsage("hills"), 2);
    EXPECT_EQ(loaded->GetTemplateGraphUsage("hills", "g1"), 3);
    EXPECT_EQ(loaded->GetAnglesUsage(1), 4);
    EXPECT_EQ(loaded->GetChatRelation(L"\u0416enya"), 2);
    EXPECT_EQ(loaded->GetMOD(), "mymod\\");
    EXPECT_EQ(loaded->GetVar("Autodetect.VideoCard", 0), 12);
    // Giving -1 as the default proves that the entry is absent and not merely zero.
    EXPECT_EQ(loaded->GetVar("Stale", -1), -1);
    EXPECT_EQ(loaded->GetLoadCounter(MissionGuid(7)), 2);
    EXPECT_EQ(loaded->GetLoadCounter(MissionGuid(9)), 0);
}

// Covers data that does not fit: surplus angles are ignored, lacking ones read as zero, and a
// mission listed twice keeps the count that comes first, 3 and not 9.
TEST(UserProfile, AReadConfigurationKeepsFourAnglesAndTheFirstCountOfAMission) {
    const std::string mission = "<GUID>01000000000000000000000000000002</GUID>";
    const struct {
        const char* what;
        std::string angles;
        int expected[4];
    } cases[] = {
        {"six angles",
         "<item data=\"1\"/><item data=\"2\"/><item data=\"3\"/><item data=\"4\"/>"
         "<item data=\"5\"/><item data=\"6\"/>",
         {1, 2, 3, 4}},
        {"two angles", "<item data=\"1\"/><item data=\"2\"/>", {1, 2, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CProfileServices services;
        // The relation is four raw bytes with the lowest first, so FEFFFFFF stands for 0xFFFFFFFE,
        // which is -2.
        const std::string text =
            "<base><AnglesUsage>" + c.angles +
            "</AnglesUsage>"
            "<ChatRelations><item><key>Ann</key><data>FEFFFFFF</data></item></ChatRelations>"
            "<LoadCounters><item Counter=\"3\">" +
            mission + "</item><item Counter=\"9\">" + mission + "</item></LoadCounters></base>";
        CRefPtr<CUserProfile> profile = new CUserProfile;
        // Bob is not in the text, and since the container is present his entry must go.
        profile->SetChatRelation(L"Bob", 1);
        ReadTree(text, [&](IDataTree* tree) { profile->LoadConfig(tree); });
        for (int angle = 0; angle < 4; ++angle)
            EXPECT_EQ(profile->GetAnglesUsage(angle), c.expected[angle]) << angle;
        EXPECT_EQ(profile->GetChatRelation(L"Ann"), -2);
        EXPECT_EQ(profile->GetChatRelation(L"Bob"), 0);
        // Built by hand to match the text above: the leading 01 is the low byte of Data1, and the
        // closing 02 is the last byte of Data4.
        GUID key = {};
        key.Data1 = 1;
        key.Data4[7] = 2;
        EXPECT_EQ(profile->GetLoadCounter(key), 3);
    }
}

TEST(UserProfile, MissingKeysKeepTheTablesButNotTheLoadCounters) {
    CProfileServices services;
    CRefPtr<CUserProfile> profile = new CUserProfile;
    profile->SetVar("kept", 1);
    profile->AddCutScene("kept");
    profile->AddTemplateUsage("kept", 1, "g", 1, 2, 1);
    profile->IncLoadCounter(MissionGuid(1));
    // An empty container and an absent one mean different things here, so the text names the
    // variables and leaves out all the other tables.
    ReadTree("<base><Variables/></base>", [&](IDataTree* tree) { profile->LoadConfig(tree); });
    // A present container empties its table; absent ones keep theirs.
    EXPECT_EQ(profile->GetVar("kept", -1), -1);
    EXPECT_EQ(profile->GetNumCutScenes(), 1);
    EXPECT_EQ(profile->GetTemplateUsage("kept"), 1);
    EXPECT_EQ(profile->GetAnglesUsage(2), 1);
    // Load counters are the exception: they are emptied before reading even when their container
    // is absent, so the count of 1 is lost.
    EXPECT_EQ(profile->GetLoadCounter(MissionGuid(1)), 0);
}

TEST(UserProfile, DefaultsGoToTheOptionsAndTheInputOnly) {
    CProfileServices services;
    // Bound before the defaults arrive, to show whether the player's own key survives them.
    services.pInput->Bind("fire", 32);
    const std::string defaults =
        "<base><Input><Bindings><item><key>fire</key><data>1</data></item>"
        "<item><key>jump</key><data>2</data></item></Bindings></Input>"
        "<Variables><item><key>v</key><data>5</data></item></Variables></base>";
    // The variables in the text are there to be ignored, since defaults are handed on to the two
    // services and leave the profile's tables alone.
    CRefPtr<CUserProfile> profile = new CUserProfile;
    ReadTree(defaults, [&](IDataTree* tree) { profile->LoadDefaults(tree, false); });
    EXPECT_EQ(callLog, (std::vector<std::string>{"options.LoadTree 0", "input.LoadDefaultSettings 0"}));
    // Without replacing, a key already bound keeps its value of 32, and one that was unbound takes
    // the default of 2.
    EXPECT_EQ(services.pInput->GetBinding("fire"), 32);
    EXPECT_EQ(services.pInput->GetBinding("jump"), 2);
    EXPECT_EQ(profile->GetVar("v", -1), -1);

    // The log keeps growing between calls, so it is emptied to compare the second load by itself.
    callLog.clear();
    ReadTree(defaults, [&](IDataTree* tree) { profile->LoadDefaults(tree, true); });
    EXPECT_EQ(callLog, (std::vector<std::string>{"options.LoadTree 1", "input.LoadDefaultSettings 1"}));
    // With replacing, the default of 1 wins over the player's 32.
    EXPECT_EQ(services.pInput->GetBinding("fire"), 1);
}

TEST(UserProfile, ClearingReturnsTheProfileToItsNewState) {
    // Needed although no call is logged on purpose, because IsChanged below asks both services
    // before it looks at the profile.
    CProfileServices services;
    CRefPtr<CUserProfile> watcher = new CUserProfile;
    {
        // The block's end gives up the owning reference, which clears the profile. The watcher's
        // ordinary reference keeps the memory, so the cleared object can still be questioned.
        COwnerPtr<CUserProfile> owner = watcher.Get();
        owner->SetVar("v", 1);
        owner->SetHelpScreenShown(1, 1);
        owner->AddCutScene("c");
        owner->AddTemplateUsage("t", 1, "g", 1, 0, 3);
        owner->SetChatRelation(L"Ann", 2);
        owner->SetMOD("m\\");
        owner->IncLoadCounter(MissionGuid(1));
    }
    EXPECT_EQ(watcher->IsValid(), 0);
    // Filling the tables had set the flag, so clearing must reset it along with the contents.
    EXPECT_FALSE(watcher->IsChanged());
    EXPECT_EQ(watcher->GetVar("v", -1), -1);
    EXPECT_FALSE(watcher->IsHelpScreenShown(1, 1));
    EXPECT_EQ(watcher->GetNumCutScenes(), 0);
    EXPECT_EQ(watcher->GetTemplateUsage("t"), 0);
    // Angle 0 had been raised to 3. Both it and the untouched angle 3 must give 0 and not -1, so
    // the four counters are still there after clearing.
    EXPECT_EQ(watcher->GetAnglesUsage(0), 0);
    EXPECT_EQ(watcher->GetAnglesUsage(3), 0);
    EXPECT_EQ(watcher->GetChatRelation(L"Ann"), 0);
    EXPECT_EQ(watcher->GetMOD(), "");
    EXPECT_EQ(watcher->GetLoadCounter(MissionGuid(1)), 0);
}

}  // namespace
