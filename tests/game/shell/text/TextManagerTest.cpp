/*
 * Exercises the text manager over an in-memory main storage: strings come from "key#text" tables,
 * dialogs from one file each. The fixture registers the storage, creates the manager and calls
 * Init before each test, and the tests write files and look texts up by key or name. They cover
 * table parsing, the fallback from strings to dialog files, caching and reloading, clearing, and
 * saving. In a save, strings carry their text, while dialogs carry a name and are read from their
 * files again.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SavedStrings.h"
#include "game/shell/text/TextManager.h"
#include "kavio/IGlobalVars.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/support/SaverTestSupport.h"

namespace {

struct TextManagerTest : ::testing::Test {
    void SetUp() override { manager->Init(); }

    // A null result becomes "<null>", which keeps an absent text apart from an empty one and
    // avoids building a wstring from a null pointer.
    std::wstring String(const char* key) {
        IText* text = manager->GetString(key);
        return text != nullptr ? text->GetText() : L"<null>";
    }
    std::wstring Dialog(const char* name) {
        IText* text = manager->GetText(name);
        return text != nullptr ? text->GetText() : L"<null>";
    }
    Bytes Saved(CTextManager* from) {
        return Save([&](IStructureSaver* saver) { from->Serialize(saver); }, &TextFactory());
    }
    void ReadInto(CTextManager* into, const Bytes& bytes) {
        // The temporary that Open returns lives until the end of this statement, so the saver
        // stays valid throughout Serialize.
        into->Serialize(Open(bytes, &TextFactory()).Get());
    }

    // Declared before the manager, so the storage is registered before the manager is built and,
    // as members die in reverse order, is removed after it.
    CMainStorage storage{EStorageKind::MEMORY};
    CRefPtr<CTextManager> manager = new CTextManager;
};

TEST_F(TextManagerTest, InitPublishesTheExtensions) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    ASSERT_NE(vars->GetVar("SharedResource.Text.String.Ext"), nullptr);
    EXPECT_STREQ(vars->GetVar("SharedResource.Text.String.Ext"), "");
    EXPECT_STREQ(vars->GetVar("SharedResource.Text.Dialog.Ext"), ".txt");
}

TEST_F(TextManagerTest, TablesFillTheStringsLaterKeysWinningAndMalformedLinesSkipped) {
    // Key and text are trimmed of blanks and the key is lowercased, so the first line is found as
    // "game_saved". Lines without a "#" and a key with only blanks behind it add no string.
    storage.Write("textes\\strings.txt", Utf16File(L"  Game_Saved \t #  Game saved  \r\n"
                                                   L"xy\r\n"
                                                   L"no separator\r\n"
                                                   L"empty#   \r\n"
                                                   L"twice#first\r\n"
                                                   L"twice#second"));
    EXPECT_TRUE(manager->LoadTextTable("textes\\strings.txt"));
    EXPECT_FALSE(manager->LoadTextTable("textes\\missing.txt"));

    EXPECT_EQ(String("game_saved"), L"Game saved");
    EXPECT_EQ(String("twice"), L"second");
    EXPECT_EQ(String("empty"), L"<null>");
    EXPECT_EQ(String("xy"), L"<null>");

    IText* saved = manager->GetString("game_saved");
    EXPECT_STREQ(saved->GetSharedResourceName(), "game_saved");
    EXPECT_STREQ(manager->GetTextName(saved), "game_saved");
    // Only the table holds it.
    EXPECT_EQ(saved->GetRefCount(), 4096u);
}

TEST_F(TextManagerTest, KeysTheTablesLackFallBackToDialogsInOrder) {
    storage.Write("textes\\strings.txt", Utf16File(L"game_saved#from the table"));
    manager->LoadTextTable("textes\\strings.txt");
    const struct {
        const char* key;
        std::wstring text;
        const char* name;
    } cases[] = {
        // A table key is exact: the mixed-case one is looked for as a dialog.
        {"Game_Saved", L"from strings", "textes\\strings\\Game_Saved"},
        {"tip", L"from tooltips", "textes\\tooltips\\tip"},
        {"ack", L"from acks", "textes\\acks\\ack"},
        {"loose", L"from the key", "loose"},
        {"nowhere", L"<null>", ""},
    };
    // Keys in the table are lowercase and the lookup does not fold the one asked for, so
    // "Game_Saved" misses "game_saved" and goes on to the dialog files.
    storage.Write("textes\\strings\\Game_Saved.txt", Utf16File(L"from strings"));
    storage.Write("textes\\tooltips\\tip.txt", Utf16File(L"from tooltips"));
    // "tip" and "ack" each exist in two places, which pins the order: tooltips before acks, acks
    // before the bare key.
    storage.Write("textes\\acks\\tip.txt", Utf16File(L"later in the order"));
    storage.Write("textes\\acks\\ack.txt", Utf16File(L"from acks"));
    storage.Write("ack.txt", Utf16File(L"later in the order"));
    storage.Write("loose.txt", Utf16File(L"from the key"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(String(c.key), c.text);
        // The name of a fallback is the path it was found under, without the extension; a null
        // text has an empty name.
        EXPECT_STREQ(manager->GetTextName(manager->GetString(c.key)), c.name);
    }
}

TEST_F(TextManagerTest, DialogsKeepTheirWholeTextAndReloadOnlyWhenAsked) {
    storage.Write("ends.txt", Utf16File(L"one\ntwo\n"));
    storage.Write("open.txt", Utf16File(L"A\r\nB\r\nC"));
    storage.Write("single.txt", Utf16File(L"just one line"));
    EXPECT_EQ(Dialog("ends"), L"one\ntwo\n");
    EXPECT_EQ(Dialog("open"), L"A\r\nB\r\nC");
    EXPECT_EQ(Dialog("single"), L"just one line");
    EXPECT_EQ(Dialog("missing"), L"<null>");

    IText* open = manager->GetText("open");
    storage.Write("open.txt", Utf16File(L"edited"));
    // The loaded dialog is shared by name, so the edit goes unseen until the reload mode changes.
    // A reload then refills the same object, and pointers already held see the new text.
    EXPECT_EQ(manager->GetText("open"), open);
    EXPECT_EQ(Dialog("open"), L"A\r\nB\r\nC");
    manager->SetReloadMode(SHARE_RELOAD_ALWAYS);
    EXPECT_EQ(manager->GetText("open"), open);
    EXPECT_EQ(Dialog("open"), L"edited");

    // The extension is read back at every load.
    FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->SetVar("SharedResource.Text.Dialog.Ext", ".dlg");
    storage.Write("other.dlg", Utf16File(L"other extension"));
    EXPECT_EQ(Dialog("other"), L"other extension");
}

TEST_F(TextManagerTest, ClearingDropsDialogsOnlyAndKeepsHeldOnesUntilCleared) {
    storage.Write("textes\\strings.txt", Utf16File(L"kept#table string"));
    manager->LoadTextTable("textes\\strings.txt");
    storage.Write("held.txt", Utf16File(L"held"));
    storage.Write("unheld.txt", Utf16File(L"unheld"));
    // This reference is what tells the two dialogs apart: "unheld" is returned as a plain pointer
    // and nothing here keeps it.
    CRefPtr<IText> screen = manager->GetText("held");
    manager->GetText("unheld");

    // The result counts the texts dropped: here "unheld" alone, and with SHARED_CLEAR_ALL the one
    // dialog left, "held". The table string is not counted either time.
    EXPECT_EQ(manager->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 1);
    EXPECT_EQ(manager->GetText("held"), screen.Get());
    EXPECT_EQ(String("kept"), L"table string");

    EXPECT_EQ(manager->Clear(SHARED_CLEAR_ALL, 0, 0), 1);
    // The reference keeps the object itself alive, but clearing has made it invalid.
    EXPECT_EQ(screen->IsValid(), 0);
    EXPECT_EQ(String("kept"), L"table string");
    // The old object still exists, so a newly loaded one cannot share its address and the
    // comparison is reliable.
    EXPECT_NE(manager->GetText("held"), screen.Get());
}

TEST_F(TextManagerTest, StringsSaveTheirTextAndDialogsTheirName) {
    CTextString string;
    string.SetText(L"hi");
    // The length is in characters, 2 for "hi", while the text behind it takes four bytes as
    // UTF-16LE.
    EXPECT_EQ(Save([&](IStructureSaver* saver) { string.Serialize(saver); }),
              SavedStream(Concat(
                  {Chunk(1, Concat({Chunk(1, Int32(2)), Chunk(2, {'h', 0, 'i', 0})})), Chunk(2, {1})})));

    storage.Write("textes\\strings.txt", Utf16File(L"saved#as saved\nboth#saved text"));
    manager->LoadTextTable("textes\\strings.txt");
    storage.Write("dialog.txt", Utf16File(L"from the file"));
    manager->GetText("dialog");
    const Bytes bytes = Saved(manager);
    // Opens the bytes once just to see that strings and dialogs sit in chunks of their own,
    // strings first; ReadInto later opens them afresh.
    CRefPtr<IStructureSaver> saver = Open(bytes, &TextFactory());
    EXPECT_TRUE(saver->StartChunk(CHUNK_TEXT_STRINGS));
    saver->FinishChunk();
    EXPECT_TRUE(saver->StartChunk(CHUNK_TEXT_DIALOGS));
    saver->FinishChunk();

    // A running game holding "both" keeps its own text (serial mode 2); a new
    // string comes with its saved text; the dialog is read from its file.
    storage.Write("textes\\other.txt", Utf16File(L"both#running text"));
    // Init is not called on this manager: the fixture's one has already published the extensions
    // in the global variables, where loading finds them.
    CRefPtr<CTextManager> running = new CTextManager;
    running->LoadTextTable("textes\\other.txt");
    // Changed after the save, so reading "file edited" below shows that the dialog's text did not
    // come from the saved bytes.
    storage.Write("dialog.txt", Utf16File(L"file edited"));
    ReadInto(running, bytes);
    IText* saved = running->GetString("saved");
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->GetText(), L"as saved");
    EXPECT_STREQ(saved->GetSharedResourceName(), "saved");
    EXPECT_STREQ(running->GetTextName(saved), "saved");
    EXPECT_EQ(std::wstring(running->GetString("both")->GetText()), L"running text");
    EXPECT_EQ(std::wstring(running->GetText("dialog")->GetText()), L"file edited");
    EXPECT_STREQ(running->GetTextName(running->GetText("dialog")), "dialog");
}

TEST_F(TextManagerTest, ASavedKeyWithoutAStringHidesTheFallbacks) {
    // Writes by hand a strings chunk with a key but no string object after it. Reading it leaves
    // "lost" present with a null string.
    const Bytes bytes = Save([](IStructureSaver* saver) {
        saver->StartChunk(CHUNK_TEXT_STRINGS);
        std::string key = "lost";
        SerializeStringChunk(saver, CHUNK_SHARE_NAME, key);
        saver->FinishChunk();
    });
    storage.Write("lost.txt", Utf16File(L"a dialog of the name"));
    ReadInto(manager, bytes);
    // The key counts as found, so GetString returns its null and never tries lost.txt, while
    // GetText, which looks up dialogs, still loads that file.
    EXPECT_EQ(manager->GetString("lost"), nullptr);
    EXPECT_EQ(Dialog("lost"), L"a dialog of the name");
}

}  // namespace
