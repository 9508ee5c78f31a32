/*
 * Checks the option table itself: setting and reading values, the changed flag, removal, ordered
 * iteration, save masks, merging, and the XML and binary forms. Values enter through Set, or
 * through Describe, which first loads a record with order, flags and action and then sets the
 * value. Setting also runs the option's action, or mirrors the value in a global variable when it
 * has none, so the fixture empties the shared variables around a test. Reading a table back lowers
 * the changed flag, which some tests use as their starting point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"
#include "kavio/options/OptionSystem.h"
#include "tests/kavio/options/RecordingServices.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

struct OptionSystemTest : ::testing::Test {
    // Held as the concrete class because the tests need members such as Serialize and LoadTree.
    // Tests may set it to null to drop their reference.
    CRefPtr<COptionSystem> options = new COptionSystem;
    IGlobalVars* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);

    OptionSystemTest() { vars->RemoveVarsByPrefix(""); }
    ~OptionSystemTest() override { vars->RemoveVarsByPrefix(""); }

    void Set(const char* name, const _variant_t& value) { options->SetValue(name, &value); }

    // A missing option is reported but does not stop the test. The caller then gets an empty
    // variant, which also fails its comparison.
    _variant_t Get(const char* name) {
        _variant_t value;
        EXPECT_TRUE(options->GetValue(name, &value)) << name;
        return value;
    }

    std::string Var(const char* name) {
        const char* value = vars->GetVar(name);
        return value ? value : "<absent>";
    }

    // An option with a description, as the configuration files give them.
    void Describe(const char* name, const _variant_t& value, int order, int flags, const char* action = "",
                  const char* fill = "", int editor = OPTION_EDITOR_DEFAULT) {
        // Type 0 means a variant without a value, so the loaded record carries only the
        // description. Action, fill and name go into the XML unescaped and must be free of markup
        // characters.
        const std::string xml = "<base><Options><Vars><item EditorType=\"" + std::to_string(editor) +
                                "\" Flags=\"" + std::to_string(flags) + "\" Order=\"" +
                                std::to_string(order) + "\" Type=\"0\"><Action>" + action +
                                "</Action><ActionFill>" + fill + "</ActionFill><KeyName>" + name +
                                "</KeyName></item></Vars></Options></base>";
        // Passing false merges, which means an option of this name that already exists keeps its
        // old description.
        ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, false); });
        // This goes through the normal setter, so it raises the changed flag and runs the action
        // or mirrors the value.
        Set(name, value);
    }

    // Collects the names in iteration order, so one comparison checks both the filter and the
    // sorting.
    std::vector<std::string> Listed(int mask) {
        std::vector<std::string> names;
        CRefPtr<IOptionSystemIterator> iterator = options->CreateIterator(mask);
        for (; !iterator->IsEnd(); iterator->Next()) {
            _variant_t name;
            EXPECT_TRUE(iterator->Get(&name, nullptr));
            // Passing true copies the string. The variant still owns the original and frees it, so
            // taking it over here would free it twice.
            names.push_back(_bstr_t(name.bstrVal, true).narrow());
        }
        return names;
    }
};

TEST_F(OptionSystemTest, SettingAMissingOptionCreatesItWithDefaultsAndMirrorsIt) {
    EXPECT_FALSE(options->IsChanged());
    Set("Sound.Channels", _variant_t(3));
    EXPECT_TRUE(options->IsChanged());
    EXPECT_EQ(Get("Sound.Channels"), _variant_t(3));
    // An option created by setting it gets its group from the name up to the first dot and its
    // value type from the variant. The other fields take fixed defaults.
    const SOptionDesc* desc = options->GetOptionDesc("Sound.Channels");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->group, "Sound");
    EXPECT_EQ(desc->name, "Sound.Channels");
    EXPECT_EQ(desc->valueType, VT_I4);
    EXPECT_EQ(desc->EditorType, 4);
    EXPECT_EQ(desc->Flags, 0);
    EXPECT_EQ(desc->Default.vt, VT_EMPTY);
    EXPECT_FALSE(desc->InstantApply);
    // Without an action the value is mirrored, numbers as "%g", text as it is.
    EXPECT_EQ(Var("Options.Sound.Channels"), "3");
    Set("GamePlay.Language", _variant_t(L"Deutsch"));
    EXPECT_EQ(Var("Options.GamePlay.Language"), "Deutsch");
    Set("Sound.Level", _variant_t(0.25f));
    EXPECT_EQ(Var("Options.Sound.Level"), "0.25");
}

TEST_F(OptionSystemTest, ChangedFlagFollowsRealChangesAndReadingClearsIt) {
    Set("A", _variant_t(5));
    // The bytes are kept because reading them back is what lowers the flag below.
    const Bytes saved = Save([&](IStructureSaver* saver) { options->Serialize(saver); });
    EXPECT_TRUE(options->IsChanged()) << "writing leaves the flag";
    options->Serialize(Open(saved));
    EXPECT_FALSE(options->IsChanged());

    Set("A", _variant_t(5));
    EXPECT_FALSE(options->IsChanged()) << "the same value";
    // The comparison includes the variant type: a short 5 is a change from a long 5, though the
    // number is the same.
    Set("A", _variant_t(static_cast<short>(5)));
    EXPECT_TRUE(options->IsChanged()) << "the same number as another type";

    WriteTree([&](IDataTree* tree) { options->SerializeTree(tree); });
    EXPECT_TRUE(options->IsChanged());
    // An empty "Options" element is still a table that was read, so the flag goes down.
    ReadTree("<base><Options/></base>", [&](IDataTree* tree) { options->SerializeTree(tree); });
    EXPECT_FALSE(options->IsChanged());
    // The flag is raised on purpose, so that the next read can show that it leaves the table
    // alone.
    Set("A", _variant_t(6));
    EXPECT_TRUE(options->IsChanged());

    ReadTree("<base/>", [&](IDataTree* tree) { options->SerializeTree(tree); });
    EXPECT_TRUE(options->IsChanged()) << "no \"Options\" element: nothing happens";
}

TEST_F(OptionSystemTest, LongTextIsStoredWhole) {
    // The texts have 12, 13 and 27 characters, and each must come back whole from both the table
    // and the mirrored variable.
    for (const wchar_t* text : {L"twelve chars", L"thirteen char", L"A player's rather long name"}) {
        Set("GamePlay.PlayerName", _variant_t(text));
        EXPECT_EQ(Get("GamePlay.PlayerName"), _variant_t(text));
        EXPECT_EQ(Var("Options.GamePlay.PlayerName"), _bstr_t(text).narrow());
    }
}

TEST_F(OptionSystemTest, AnEmptyPlayerNameTakesTheTextManagersName) {
    // The empty name is set in three situations: without a text manager, with one that lacks the
    // text, and with one that has it. Only the last replaces the name.
    Set("GamePlay.PlayerName", _variant_t(L""));
    EXPECT_EQ(Get("GamePlay.PlayerName"), _variant_t(L"")) << "no text manager";

    CRegisteredDouble<CFixedTextManager> texts(SINGLETON_TEXT_MANAGER);
    Set("GamePlay.PlayerName", _variant_t(L""));
    EXPECT_EQ(Get("GamePlay.PlayerName"), _variant_t(L"")) << "no such text";

    texts->Add("Textes\\PlayerName", L"Kommandant");
    Set("GamePlay.PlayerName", _variant_t(L""));
    EXPECT_EQ(Get("GamePlay.PlayerName"), _variant_t(L"Kommandant"));
    // The table and the mirrored variable differ here: the option holds the replacement while the
    // variable holds the empty text.
    EXPECT_EQ(Var("Options.GamePlay.PlayerName"), "") << "the action gets the value that was set";
    Set("GamePlay.PlayerName", _variant_t(L"Ada"));
    EXPECT_EQ(Get("GamePlay.PlayerName"), _variant_t(L"Ada"));
}

TEST_F(OptionSystemTest, RemovingOptions) {
    Set("GFX.A", _variant_t(1));
    Set("GFX.B", _variant_t(1));
    Set("GFXC", _variant_t(1));
    Set("Sound.A", _variant_t(1));
    // Writing the table and reading it back keeps the four options and lowers the flag, so the
    // checks below see only what removal does.
    options->Serialize(Open(Save([&](IStructureSaver* saver) { options->Serialize(saver); })));
    ASSERT_FALSE(options->IsChanged());

    EXPECT_FALSE(options->RemoveVariable("Missing"));
    EXPECT_FALSE(options->IsChanged());
    // Removing by mask reports success even when nothing matches, unlike RemoveVariable. Only a
    // real removal raises the flag.
    EXPECT_TRUE(options->RemoveVariablesByMask("Nothing."));
    EXPECT_FALSE(options->IsChanged());
    EXPECT_TRUE(options->RemoveVariablesByMask("GFX."));
    EXPECT_TRUE(options->IsChanged());
    // The mask is compared with the start of the name, dot included, so "GFXC" is not caught by
    // "GFX.".
    EXPECT_EQ(Listed(OPTION_MASK_ALL), (std::vector<std::string>{"GFXC", "Sound.A"}));
    EXPECT_TRUE(options->RemoveVariable("GFXC"));
    EXPECT_EQ(Listed(OPTION_MASK_ALL), (std::vector<std::string>{"Sound.A"}));
}

TEST_F(OptionSystemTest, IteratorsListByOrderThenNameAndFilterByFlags) {
    // The last two numbers are order and flags. They are added out of sequence so that the listing
    // cannot merely repeat the order of creation.
    Describe("Beta", _variant_t(1), 5, 2);
    Describe("Alpha", _variant_t(1), 5, 1);
    Describe("Al", _variant_t(1), 5, 0);
    Describe("Zulu", _variant_t(1), 1, 3);
    Describe("Last", _variant_t(1), 9, 6);

    // Zulu leads with order 1. The three options of order 5 follow by name, where "Al" comes
    // before the longer "Alpha", and Last closes with order 9. "Al" has no flags and is still
    // listed by this mask.
    EXPECT_EQ(Listed(OPTION_MASK_ALL), (std::vector<std::string>{"Zulu", "Al", "Alpha", "Beta", "Last"}));
    EXPECT_EQ(Listed(0), std::vector<std::string>());
    // One shared bit is enough: the flags 3, 2 and 6 contain bit 2, while 1 and 0 do not. A mask
    // of 0 therefore finds nothing.
    EXPECT_EQ(Listed(2), (std::vector<std::string>{"Zulu", "Beta", "Last"}));

    // Only Last, with flags 6, contains bit 4, so a single step reaches the end.
    CRefPtr<IOptionSystemIterator> iterator = options->CreateIterator(4);
    ASSERT_FALSE(iterator->IsEnd());
    EXPECT_EQ(iterator->GetDesc()->name, "Last");
    _variant_t value;
    // Either output may be null when the caller does not want it.
    EXPECT_TRUE(iterator->Get(nullptr, &value));
    EXPECT_EQ(value, _variant_t(1));
    // Next tells whether there is an option after the step, so it returns false when it moves past
    // the last one.
    EXPECT_FALSE(iterator->Next());
    EXPECT_TRUE(iterator->IsEnd());
    EXPECT_FALSE(iterator->Get(&value, &value));
    EXPECT_EQ(iterator->GetDesc(), nullptr);
}

TEST_F(OptionSystemTest, AnIteratorOverNothingEndsAtOnce) {
    CRefPtr<IOptionSystemIterator> iterator = options->CreateIterator(OPTION_MASK_ALL);
    // On an empty table the end is reached before any step, so a loop must test IsEnd before its
    // first Get.
    EXPECT_TRUE(iterator->IsEnd());
    _variant_t name;
    EXPECT_FALSE(iterator->Get(&name, nullptr));
    EXPECT_FALSE(iterator->Next());
}

TEST_F(OptionSystemTest, TheIteratorKeepsItsSystemAlive) {
    Set("A", _variant_t(1));
    CRefPtr<IOptionSystemIterator> iterator = options->CreateIterator(OPTION_MASK_ALL);
    // The test gives up its reference, so the iterator has to hold what it still reads from.
    options = nullptr;
    _variant_t name;
    EXPECT_TRUE(iterator->Get(&name, nullptr));
    EXPECT_EQ(_bstr_t(name.bstrVal, true).narrow(), "A");
}

TEST_F(OptionSystemTest, ListEntriesComeOnlyForListEditors) {
    Describe("GamePlay.Blood", _variant_t(L"ON"), 0, 0, "SetBlood", "GetOnOff", OPTION_EDITOR_LIST);
    Describe("GamePlay.Speed", _variant_t(L"Normal"), 0, 0, "", "GetGameSpeed", OPTION_EDITOR_LIST);
    Describe("GamePlay.Level", _variant_t(L"Easy"), 0, 0, "", "GetDifficulty", OPTION_EDITOR_LIST);
    // The fill function is the same as for GamePlay.Blood, so the editor type alone explains the
    // missing entries.
    Describe("GamePlay.Plain", _variant_t(L"ON"), 0, 0, "", "GetOnOff", OPTION_EDITOR_DEFAULT);
    Describe("GamePlay.Unknown", _variant_t(L"ON"), 0, 0, "", "GetNothing", OPTION_EDITOR_LIST);
    using Entries = std::vector<std::string>;
    EXPECT_EQ(*options->GetFillValues("GamePlay.Blood"), (Entries{"ON", "OFF"}));
    EXPECT_EQ(*options->GetFillValues("GamePlay.Speed"),
              (Entries{"VerySlow", "Slow", "Normal", "Fast", "VeryFast"}));
    EXPECT_EQ(*options->GetFillValues("GamePlay.Level"), (Entries{"Easy", "Normal", "Hard", "Ironman"}));
    EXPECT_EQ(*options->GetFillValues("GamePlay.Plain"), Entries());
    EXPECT_EQ(*options->GetFillValues("GamePlay.Unknown"), Entries());
    // An unknown option yields an empty list and not null, which is why callers can dereference
    // the result directly.
    EXPECT_EQ(*options->GetFillValues("Missing"), Entries());
}

TEST_F(OptionSystemTest, DescriptionsNameTheGroup) {
    Set("GFX.Gamma.Gamma", _variant_t(50));
    Set("Plain", _variant_t(1));
    EXPECT_EQ(options->GetOptionDesc("GFX.Gamma.Gamma")->group, "GFX");
    // A name without a dot is its own group.
    EXPECT_EQ(options->GetOptionDesc("Plain")->group, "Plain");
    EXPECT_EQ(options->GetOptionDesc("Missing"), nullptr);
}

TEST_F(OptionSystemTest, BothFormsCarryEveryField) {
    // The values differ from the defaults of a new option, so a field lost in either form shows
    // up.
    Describe("GFX.Mode", _variant_t(L"800x600x16"), 7, 12, "SetVideoMode", "GetVideoModes",
             OPTION_EDITOR_LIST);
    Set("Sound.Volume", _variant_t(80));

    // Both forms are written before the loop, from the same table, and each is then read into a
    // system of its own.
    const std::string xml = WriteTree([&](IDataTree* tree) { options->SerializeTree(tree); });
    const Bytes binary = Save([&](IStructureSaver* saver) { options->Serialize(saver); });
    for (int form = 0; form < 2; ++form) {
        CRefPtr<COptionSystem> copy = new COptionSystem;
        if (form == 0)
            ReadTree(xml, [&](IDataTree* tree) { copy->SerializeTree(tree); });
        else
            copy->Serialize(Open(binary));
        SCOPED_TRACE(form == 0 ? "XML form" : "binary form");
        const SOptionDesc* desc = copy->GetOptionDesc("GFX.Mode");
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->EditorType, OPTION_EDITOR_LIST);
        EXPECT_EQ(desc->Flags, 12);
        _variant_t value;
        EXPECT_TRUE(copy->GetValue("GFX.Mode", &value));
        EXPECT_EQ(value, _variant_t(L"800x600x16"));
        EXPECT_TRUE(copy->GetValue("Sound.Volume", &value));
        EXPECT_EQ(value, _variant_t(80));
        CRefPtr<IOptionSystemIterator> iterator = copy->CreateIterator(OPTION_MASK_ALL);
        // By name alone GFX.Mode would come first, so this shows that the order value was read
        // back.
        EXPECT_EQ(iterator->GetDesc()->name, "Sound.Volume") << "Order 0 before 7";
        // The Action travels too: setting the copy runs it.
        const _variant_t mode(L"1024x768x32");
        copy->SetValue("GFX.Mode", &mode);
        EXPECT_EQ(Var("GFX.Mode.Mission.SizeX"), "1024");
        // The second form must set the variable itself and not find the one left by the first.
        vars->RemoveVarsByPrefix("");
    }
}

TEST_F(OptionSystemTest, TheXMLFormSortsItsElementsByName) {
    // The names are set in neither sorted order nor its reverse. Comparison goes by character
    // code, so the capital C comes before both lower-case names.
    Set("b", _variant_t(1));
    Set("a.z", _variant_t(2));
    Set("C", _variant_t(3));
    const std::string xml = WriteTree([&](IDataTree* tree) { options->SerializeTree(tree); });
    const size_t upper = xml.find("<KeyName>C</KeyName>");
    const size_t az = xml.find("<KeyName>a.z</KeyName>");
    const size_t b = xml.find("<KeyName>b</KeyName>");
    ASSERT_NE(upper, std::string::npos);
    EXPECT_LT(upper, az);
    EXPECT_LT(az, b);
}

TEST_F(OptionSystemTest, SaveMasksKeepTransientOptionsOutOfBothForms) {
    // Names that start with a star and the server password are kept out without any mask being
    // added by the test.
    Set("*Session", _variant_t(1));
    Set("GFX.Gamma", _variant_t(2));
    Set("Multiplayer.ServerPassword", _variant_t(L"hunter2"));
    EXPECT_EQ(Var("Options.Multiplayer.ServerPassword"), "<absent>") << "a secret is not mirrored";
    // False adds a mask of names to include. GFX.Gamma does not match it and is saved all the
    // same, so the mask does not narrow what is written.
    options->AddSaveMask("Sound.", false);  // ignored while "*" excludes

    const std::string xml = WriteTree([&](IDataTree* tree) { options->SerializeTree(tree); });
    EXPECT_EQ(xml.find("Session"), std::string::npos);
    EXPECT_EQ(xml.find("hunter2"), std::string::npos);
    EXPECT_NE(xml.find("GFX.Gamma"), std::string::npos);
    const Bytes binary = Save([&](IStructureSaver* saver) { options->Serialize(saver); });
    // The bytes are searched as plain text, which works because option names are stored readable
    // in the binary form.
    const std::string bytes(binary.begin(), binary.end());
    EXPECT_EQ(bytes.find("Session"), std::string::npos);
    EXPECT_EQ(bytes.find("ServerPassword"), std::string::npos);
    EXPECT_NE(bytes.find("GFX.Gamma"), std::string::npos);

    // Loading a saved table drops the transient options of the live one.
    options->Serialize(Open(binary));
    EXPECT_EQ(Listed(OPTION_MASK_ALL), (std::vector<std::string>{"GFX.Gamma"}));
    // A binary table without its chunk still does.
    Set("*Session", _variant_t(1));
    // The saver writes nothing, so the data has no options chunk. The session option goes,
    // GFX.Gamma stays and the changed flag is lowered, whereas a tree without its "Options"
    // element changes nothing.
    options->Serialize(Open(Save([](IStructureSaver*) {})));
    EXPECT_EQ(Listed(OPTION_MASK_ALL), (std::vector<std::string>{"GFX.Gamma"}));
    EXPECT_FALSE(options->IsChanged());
}

TEST_F(OptionSystemTest, FurtherExcludeMasksKeepMoreOut) {
    Set("GFX.Gamma", _variant_t(1));
    Set("Sound.Volume", _variant_t(2));
    // True adds a mask that excludes, and it works on the start of the name.
    options->AddSaveMask("GFX.", true);
    const std::string xml = WriteTree([&](IDataTree* tree) { options->SerializeTree(tree); });
    EXPECT_EQ(xml.find("GFX.Gamma"), std::string::npos);
    EXPECT_NE(xml.find("Sound.Volume"), std::string::npos);
}

TEST_F(OptionSystemTest, MergingATreeOnlyAddsWhatIsMissing) {
    Set("Kept", _variant_t(1));
    const std::string xml =
        "<base><Options><Vars>"
        "<item Type=\"3\" Var=\"9\"><KeyName>Kept</KeyName></item>"
        "<item Type=\"3\" Var=\"7\" Order=\"4\"><Action>SetBlood</Action><KeyName>Added</KeyName></item>"
        "</Vars></Options></base>";
    ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, false); });
    EXPECT_EQ(Get("Kept"), _variant_t(1));
    EXPECT_EQ(Get("Added"), _variant_t(7));
    // SetBlood would have set this variable, so its absence shows that merging stores the value
    // without applying it.
    EXPECT_EQ(Var("Options.Added"), "<absent>") << "no action runs for a merged option";

    // With true the loaded record wins over the existing one, and the value changes from 1 to 9.
    ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, true); });
    EXPECT_EQ(Get("Kept"), _variant_t(9));
}

TEST_F(OptionSystemTest, MergingFillsAnEmptyPlayerNameOnly) {
    const std::string xml =
        "<base><Options><Vars><item Type=\"8\"><Var>Ada</Var><KeyName>GamePlay.PlayerName</KeyName></item>"
        "</Vars></Options></base>";
    ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, false); });
    EXPECT_EQ(Get("GamePlay.PlayerName"), _variant_t(L"Ada"));
    Set("GamePlay.PlayerName", _variant_t(L"Bob"));
    ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, false); });
    // A name that is already filled in survives the merge, so the loaded "Ada" does not replace
    // "Bob".
    EXPECT_EQ(Get("GamePlay.PlayerName"), _variant_t(L"Bob"));
}

TEST_F(OptionSystemTest, ApplyAllRunsEveryActionInOrder) {
    Describe("Second", _variant_t(2), 2, 0);
    Describe("First", _variant_t(L"x"), 1, 0);
    // Describe has already mirrored both values. Without this step the checks would pass even if
    // ApplyAll did nothing.
    vars->RemoveVarsByPrefix("");
    options->ApplyAll();
    EXPECT_EQ(Var("Options.First"), "x");
    EXPECT_EQ(Var("Options.Second"), "2");
}

TEST_F(OptionSystemTest, ClearingReturnsToAFreshTable) {
    // The option, the raised flag and the mask give the table some state to lose.
    Set("*Session", _variant_t(1));
    options->AddSaveMask("X", false);
    // Two kinds of reference are held: the ordinary one keeps the object in memory, the owning one
    // keeps its contents.
    CRefPtr<IOptionSystem> ordinary = options.Get();
    COwnerPtr<IOptionSystem> owner = options.Get();
    options = nullptr;
    owner = nullptr;  // the last owning reference: the contents go
    // The object may still be called through the ordinary reference, but it reports itself as no
    // longer valid and behaves like an empty, unchanged table.
    EXPECT_EQ(ordinary->IsValid(), 0);
    EXPECT_FALSE(ordinary->IsChanged());
    CRefPtr<IOptionSystemIterator> iterator = ordinary->CreateIterator(OPTION_MASK_ALL);
    EXPECT_TRUE(iterator->IsEnd());
}

}  // namespace
