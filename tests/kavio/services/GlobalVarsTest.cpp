/*
 * Checks a store of named variables that keeps narrow and wide strings in two separate tables. The
 * cases go through setting and removing, removal by prefix, the binary saved form, the tree form,
 * the text dump and the loss of the last owner. Each serialisation test reads into a separate
 * store, often one already filled, because the rules at stake are which running values a load
 * replaces, keeps or refuses to touch. Lookups go mostly through two helpers that turn a missing
 * variable into a marker text, so absent and empty stay distinct.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "kavio/serial/ValueForms.h"
#include "kavio/services/GlobalVars.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TreeTestSupport.h"

namespace {

class GlobalVarsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for every test, so no variable carries over from one test to the
    // next.
    CRefPtr<CGlobalVars> vars = new CGlobalVars;
};

// The value, or "<none>" for a missing variable.
std::string Value(IGlobalVars* vars, const char* name) {
    // Returning a std::string makes EXPECT_EQ compare text; two const char pointers would be
    // compared by address. No test may store the marker text itself, or a set variable would look
    // missing.
    const char* value = vars->GetVar(name);
    return value ? value : "<none>";
}

std::wstring WValue(IGlobalVars* vars, const char* name) {
    const wchar_t* value = vars->GetWVar(name);
    return value ? value : L"<none>";
}

TEST_F(GlobalVarsTest, NarrowAndWideTablesAreSeparate) {
    EXPECT_EQ(vars->GetVar("DataDir"), nullptr);
    vars->SetVar("DataDir", "data");
    // The same name goes into both tables on purpose: the checks below change and remove the
    // narrow value while the wide one has to stay.
    vars->SetWVar("DataDir", L"\u0416");
    vars->SetVar("Empty", "");
    EXPECT_EQ(Value(vars, "DataDir"), "data");
    EXPECT_EQ(WValue(vars, "DataDir"), L"\u0416");
    // An empty string is a stored value like any other; setting it does not remove the variable.
    EXPECT_EQ(Value(vars, "Empty"), "");
    // Names are case-sensitive, so the lower-case spelling finds nothing.
    EXPECT_EQ(Value(vars, "datadir"), "<none>");

    vars->SetVar("DataDir", "other");
    EXPECT_EQ(Value(vars, "DataDir"), "other");
    vars->RemoveVar("DataDir");
    // The second removal finds no entry and must do nothing, leaving the wide value of that name
    // alone.
    vars->RemoveVar("DataDir");
    EXPECT_EQ(Value(vars, "DataDir"), "<none>");
    EXPECT_EQ(WValue(vars, "DataDir"), L"\u0416");
    vars->RemoveWVar("DataDir");
    EXPECT_EQ(WValue(vars, "DataDir"), L"<none>");

    // Null names and values change nothing.
    vars->SetVar(nullptr, "x");
    // This name never had a value, so the missing result below shows that a null value does not
    // create an entry.
    vars->SetVar("Null", nullptr);
    EXPECT_EQ(vars->GetVar(nullptr), nullptr);
    EXPECT_EQ(Value(vars, "Null"), "<none>");
}

TEST_F(GlobalVarsTest, RemovingByPrefixTakesBothTablesAndWholePrefixesOnly) {
    // The names sit on both sides of the match. The prefix used below is 12 characters long with
    // its dot, so "Multiplayer", at 11, is not covered although it differs only by that dot, and
    // neither is the shorter "Multi".
    for (const char* name : {"Multiplayer.Map", "Multiplayer.Players", "Multiplayer", "Multi", "Other"})
        vars->SetVar(name, "1");
    vars->SetWVar("Multiplayer.Name", L"n");
    vars->SetWVar("Kept", L"k");
    vars->RemoveVarsByPrefix("Multiplayer.");
    for (const char* name : {"Multiplayer", "Multi", "Other"})
        EXPECT_EQ(Value(vars, name), "1") << name;
    EXPECT_EQ(Value(vars, "Multiplayer.Map"), "<none>");
    EXPECT_EQ(Value(vars, "Multiplayer.Players"), "<none>");
    EXPECT_EQ(WValue(vars, "Multiplayer.Name"), L"<none>");
    EXPECT_EQ(WValue(vars, "Kept"), L"k");

    // Null and empty differ: null removes nothing, while the empty prefix matches every name and
    // clears both tables. Null has to be tried first, since nothing is left to observe after the
    // empty one.
    vars->RemoveVarsByPrefix(nullptr);
    EXPECT_EQ(Value(vars, "Other"), "1");
    vars->RemoveVarsByPrefix("");
    EXPECT_EQ(Value(vars, "Other"), "<none>");
    EXPECT_EQ(WValue(vars, "Kept"), L"<none>");
}

TEST_F(GlobalVarsTest, SavedGamesLeaveOutAndKeepTheMachineVariables) {
    // The first two names belong to the machine's groups and must not travel with a saved game.
    // The other three must, including the plain "GFX", which lacks the dot that would place it in
    // the group.
    vars->SetVar("GFX.Mode.Mission.SizeX", "800");
    vars->SetVar("Options.Multiplayer.GameSpyPlayerName", "me");
    vars->SetVar("Multiplayer.CheckSumMap", "1234");
    vars->SetVar("GFX", "saved");
    vars->SetWVar("Chapter.Name", L"\u0416");
    const Bytes saved = Save([&](IStructureSaver* saver) { EXPECT_EQ(vars->Serialize(saver), 0); });

    // The running store is filled so that each rule shows: SizeX is 1024 here and 800 in the
    // source, and 1024 must survive; "GFX" must change from "running" to "saved"; the variables
    // that are neither machine ones nor in the saved game must vanish, because loading replaces
    // the rest of both tables.
    CRefPtr<CGlobalVars> running = new CGlobalVars;
    running->SetVar("GFX.Mode.Mission.SizeX", "1024");
    running->SetVar("Options.Sound", "on");
    running->SetVar("GFX", "running");
    running->SetVar("Map.Current.Name", "gone");
    running->SetWVar("Gone", L"gone");
    // The same Serialize method both saves and loads; the saver it is given decides the direction.
    EXPECT_EQ(running->Serialize(Open(saved)), 0);
    EXPECT_EQ(Value(running, "GFX.Mode.Mission.SizeX"), "1024");
    EXPECT_EQ(Value(running, "Options.Sound"), "on");
    EXPECT_EQ(Value(running, "Options.Multiplayer.GameSpyPlayerName"), "<none>");
    EXPECT_EQ(Value(running, "Multiplayer.CheckSumMap"), "1234");
    EXPECT_EQ(Value(running, "GFX"), "saved");
    EXPECT_EQ(Value(running, "Map.Current.Name"), "<none>");
    EXPECT_EQ(WValue(running, "Chapter.Name"), L"\u0416");
    EXPECT_EQ(WValue(running, "Gone"), L"<none>");

    // A saved game without the chunks leaves the variables as they are.
    EXPECT_EQ(running->Serialize(Open(SavedStream({}))), 0);
    EXPECT_EQ(Value(running, "Multiplayer.CheckSumMap"), "1234");
    EXPECT_EQ(WValue(running, "Chapter.Name"), L"\u0416");
}

// Saved games and replays travel between players: a file that holds the
// variables naming the player's files (or the machine's) sets none of them,
// in either form, and the running values stay.
TEST_F(GlobalVarsTest, AFileNeverSetsTheVariablesThatNameThePlayersFiles) {
    // The pairs are written from this plain map and not by a store's own Serialize, so whatever is
    // kept out below is kept out by the reading side alone.
    std::unordered_map<std::string, std::string> hostile;
    for (const char* name : PLAYER_FILE_VARS)
        hostile[name] = "..\\outside\\victim.txt";
    hostile["GFX.Caps.New"] = "1";
    // This is the control value: when it arrives as "taken", the data was really read, and the
    // absent names were refused and not just missed.
    hostile["Plain"] = "taken";
    const Bytes saved = Save([&](IStructureSaver* saver) { SerializeChunk(saver, 1, hostile); });
    // Builds by hand the tree form that SerializeByPrefix reads, one item with key and data per
    // variable. The values contain no characters that XML would need escaped, so they are joined
    // in as they are.
    std::string xml = "<base><GlobalVars>";
    for (const auto& [name, value] : hostile)
        xml += "<item><key>" + name + "</key><data>" + value + "</data></item>";
    xml += "</GlobalVars></base>";

    for (const bool fromTree : {false, true}) {
        SCOPED_TRACE(fromTree ? "replay form" : "saved form");
        CRefPtr<CGlobalVars> running = new CGlobalVars;
        running->SetVar("ConfigName", "mine.cfg");
        if (fromTree)
            ReadTree(xml, [&](IDataTree* tree) { running->SerializeByPrefix(tree, ""); });
        else
            running->Serialize(Open(saved));
        EXPECT_EQ(Value(running, "ConfigName"), "mine.cfg");
        for (const char* name : PLAYER_FILE_VARS) {
            // ConfigName was set before the load and has just been checked to hold its own value,
            // so only the other names are expected to be missing.
            if (std::string(name) != "ConfigName") {
                EXPECT_EQ(Value(running, name), "<none>") << name;
            }
        }
        EXPECT_EQ(Value(running, "GFX.Caps.New"), "<none>");
        EXPECT_EQ(Value(running, "Plain"), "taken");
    }

    // Nor does a game saved here carry them.
    vars->SetVar("SaveHistoryFileName", "replay.xml");
    vars->SetVar("Plain", "x");
    CRefPtr<CGlobalVars> loaded = new CGlobalVars;
    loaded->Serialize(Open(Save([&](IStructureSaver* saver) { vars->Serialize(saver); })));
    EXPECT_EQ(Value(loaded, "SaveHistoryFileName"), "<none>");
    EXPECT_EQ(Value(loaded, "Plain"), "x");
}

TEST_F(GlobalVarsTest, PrefixSerialisationWritesTheChosenAndReadingOnlyAdds) {
    vars->SetVar("Multiplayer.CheckSumMap", "1234");
    vars->SetVar("Multiplayer.Speed", "2");
    vars->SetVar("Other", "x");
    vars->SetWVar("Multiplayer.Name", L"\u0416");
    vars->SetWVar("Other", L"y");
    // When writing, the prefix selects the names, and it does so in both tables.
    const std::string xml =
        WriteTree([&](IDataTree* tree) { vars->SerializeByPrefix(tree, "Multiplayer."); });
    EXPECT_NE(xml.find("<GlobalVars>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<GlobalWVars>"), std::string::npos);
    EXPECT_NE(xml.find("<key>Multiplayer.CheckSumMap</key>"), std::string::npos);
    EXPECT_NE(xml.find("<data>1234</data>"), std::string::npos);
    // "Other" exists in the narrow and the wide table, so this one search covers the selection in
    // both.
    EXPECT_EQ(xml.find("Other"), std::string::npos);

    CRefPtr<CGlobalVars> running = new CGlobalVars;
    running->SetVar("Multiplayer.Speed", "0");
    running->SetVar("Multiplayer.Old", "kept");
    running->SetVar("Other", "running");
    // When reading, the prefix selects nothing: "ignored" matches no name in the tree, yet the
    // variables load. Unlike Serialize, this form merges, so Speed goes from 0 to 2 while Old and
    // Other keep their values.
    ReadTree(xml, [&](IDataTree* tree) { running->SerializeByPrefix(tree, "ignored"); });
    EXPECT_EQ(Value(running, "Multiplayer.CheckSumMap"), "1234");
    EXPECT_EQ(Value(running, "Multiplayer.Speed"), "2");
    EXPECT_EQ(Value(running, "Multiplayer.Old"), "kept");
    EXPECT_EQ(Value(running, "Other"), "running");
    EXPECT_EQ(WValue(running, "Multiplayer.Name"), L"\u0416");
    EXPECT_EQ(WValue(running, "Other"), L"<none>");

    // A tree without the containers adds nothing.
    ReadTree("<base/>", [&](IDataTree* tree) { running->SerializeByPrefix(tree, ""); });
    EXPECT_EQ(Value(running, "Other"), "running");
}

TEST_F(GlobalVarsTest, DumpWritesSortedNarrowLines) {
    CTempFolder folder;
    // Inserted out of order to show the sorting, which goes by character code: capital B (66)
    // comes before a (97), and "a" before the longer "ab".
    for (const char* name : {"b", "a", "ab", "B"})
        vars->SetVar(name, name);
    // A value of 3000 characters must reach the file uncut, so a line may not be limited by a
    // small fixed buffer.
    const std::string longValue(3000, 'v');
    vars->SetVar("long", longValue.c_str());
    vars->SetWVar("wide", L"not dumped");
    ASSERT_TRUE(vars->DumpToFile((folder.Windows() + "\\vars.txt").c_str()));
    EXPECT_EQ(folder.Read("vars.txt"), "B = B\na = a\nab = ab\nb = b\nlong = " + longValue + "\n");

    // An existing file is truncated; an empty table writes an empty file.
    vars->RemoveVarsByPrefix("");
    ASSERT_TRUE(vars->DumpToFile((folder.Windows() + "\\vars.txt").c_str()));
    EXPECT_EQ(folder.Read("vars.txt"), "");

    // A missing folder is not created; the dump reports failure, as it does for a null file name.
    EXPECT_FALSE(vars->DumpToFile((folder.Windows() + "\\missing\\vars.txt").c_str()));
    EXPECT_FALSE(vars->DumpToFile(nullptr));
}

TEST_F(GlobalVarsTest, LosingTheLastOwnerEmptiesBothTables) {
    vars->SetVar("a", "1");
    vars->SetWVar("w", L"2");
    // Adds an owning reference and drops it again, which makes the object invalid and empties its
    // tables. The fixture's pointer still holds its own reference, and that keeps the object
    // allocated for the calls that follow.
    vars->AddRef(REF_OWNING, REF_MASK_ORDINARY);
    vars->Release(REF_OWNING, REF_MASK_OWNING);
    EXPECT_EQ(vars->IsValid(), 0);
    EXPECT_EQ(vars->GetVar("a"), nullptr);
    EXPECT_EQ(vars->GetWVar("w"), nullptr);
}

}  // namespace
