// The video button: what reaches its player and in which order, the file
// it opens, its drawing, a button without a player, and its screen-file and
// saved forms.
#include "ui/controls/timed/UIVideoButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ObjectFactory.h"
#include "base/StringFormat.h"
#include "tests/ui/controls/timed/TimedTestSupport.h"
#include "ui/IUIVideoButton.h"
#include "ui/bridges/VideoButtonBridge.h"

namespace {

// Every call that reached a recording player, in order.
std::vector<std::string>& PlayerCalls() {
    static std::vector<std::string> calls;
    return calls;
}

void Note(const std::string& call) { PlayerCalls().push_back(call); }

class CRecordingVideoPlayer : public CTRefCount<IVideoPlayer> {
public:
    bool Update(const unsigned* time, int flags) override {
        Note(time != nullptr ? FormatString("Update %u %d", *time, flags) : "Update null");
        return bUpdateAnswer;
    }
    void Draw(IGFX* gfx) override { pDrawnWith = gfx; }
    void SetFrame(int frame) override { Note(FormatString("SetFrame %d", frame)); }
    void Close() override { Note("Close"); }
    void SetRect(const RECT& rect, int mode) override {
        Note(FormatString("SetRect %d,%d,%d,%d %d", rect.left, rect.top, rect.right, rect.bottom, mode));
    }
    void SetMode(int mode) override { Note(FormatString("SetMode %d", mode)); }
    int Pause(int pause) override {
        Note(FormatString("Pause %d", pause));
        return nPauseAnswer;
    }
    int Loop(int loop) override {
        Note(FormatString("Loop %d", loop));
        return nLoopAnswer;
    }
    int GetFrameCount() override { return 0; }
    bool Open(const char* movie, int mode, IGFX* gfx, ISFX* sfx) override {
        Note(std::string("Open ") + movie + FormatString(" %d", mode));
        pOpenedWith = gfx;
        pOpenedWithSound = sfx;
        return true;
    }
    // The tag tells a player read back from its original.
    int Serialize(IStructureSaver* saver) override {
        saver->DataChunk(1, &nTag, sizeof(nTag));
        return 0;
    }

    bool bUpdateAnswer = false;
    int nPauseAnswer = 0;
    int nLoopAnswer = 0;
    int32_t nTag = 0;
    IGFX* pDrawnWith = nullptr;
    IGFX* pOpenedWith = nullptr;
    ISFX* pOpenedWithSound = nullptr;
};

// The recording player stands in the common factory for the scene's.
void AddRecordingPlayerClass() {
    static CBasicObjectFactory classes;
    static const bool added = [] {
        classes.RegisterType<CRecordingVideoPlayer>(CLASS_ID_VIDEO_PLAYER);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
}

class CTestButton : public CUIVideoButtonBridge {
public:
    using CUIVideoButton::vStates;
};

// Placed at (10.7, 20.2), 320.2 wide and 240.3 high.
std::string ButtonFile(const std::string& binkFile, const std::string& attributes = "") {
    return "<base ElementID=\"5\" " + attributes +
           R"(><WindowPos x="10.7" y="20.2"/><WindowSize x="320.2" y="240.3"/><BinkFile>)" + binkFile +
           "</BinkFile></base>";
}

class UIVideoButtonTest : public CTimedFixture {
protected:
    UIVideoButtonTest() {
        AddRecordingPlayerClass();
        PlayerCalls().clear();
    }

    IUIVideoButton* NewButton(const std::string& binkFile) {
        return ReadWindow<IUIVideoButton>(CLASS_ID_UI_VIDEO_BUTTON, ButtonFile(binkFile));
    }
    static CRecordingVideoPlayer* Player(IUIVideoButton* button) {
        return dynamic_cast<CRecordingVideoPlayer*>(dynamic_cast<CUIVideoButton*>(button)->GetPlayer());
    }

    CRefPtr<CNullGFX> pGFX = new CNullGFX;
    CRefPtr<CNullSFX> pSFX = new CNullSFX;
    CRegistrySlot oGFXSlot{SINGLETON_GFX, pGFX.Get()};
    CRegistrySlot oSFXSlot{SINGLETON_SFX, pSFX.Get()};
};

TEST_F(UIVideoButtonTest, TheFactoryMakesItAsAWindow) {
    const COwnerPtr<IUIElement> made = CreateUIElement(CLASS_ID_UI_VIDEO_BUTTON);
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<IUIVideoButton*>(made.Get()), nullptr);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_VIDEO_BUTTON);
}

// Reading makes a player set to timed playing; the first placement opens
// the video with the engines of the registry.
TEST_F(UIVideoButtonTest, AButtonFromAFileStartsItsVideoWhenPlaced) {
    IUIVideoButton* button = CreateCommonObject<IUIVideoButton>(CLASS_ID_UI_VIDEO_BUTTON);
    ASSERT_NE(button, nullptr);
    vHeld.emplace_back(button);
    ReadTree(ButtonFile("movies\\menu"), [&](IDataTree* tree) { button->SerializeTree(tree); });
    EXPECT_EQ(PlayerCalls(), std::vector<std::string>{"SetMode 1"});
    button->Reposition(&SCREEN);
    EXPECT_EQ(PlayerCalls(),
              (std::vector<std::string>{"SetMode 1", "SetRect 10,20,330,260 0", "Open movies\\menu.bik 1"}));
    const CRefPtr<CRecordingVideoPlayer> player = Player(button);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->pOpenedWith, pGFX.Get());
    EXPECT_EQ(player->pOpenedWithSound, pSFX.Get());

    // Reading again gives the button a new player.
    ReadTree(ButtonFile("movies\\menu"), [&](IDataTree* tree) { button->SerializeTree(tree); });
    EXPECT_NE(Player(button), player.Get());
}

TEST_F(UIVideoButtonTest, TheFileOpenedIsTheNameWithBikAppended) {
    const struct {
        const char* binkFile;
        const char* opened;
    } cases[] = {
        {"movies\\menu", "Open movies\\menu.bik 1"},
        {"", "Open .bik 1"},
        {"intro.", "Open intro..bik 1"},
        {"a b", "Open a b.bik 1"},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.binkFile);
        NewButton(tested.binkFile);
        ASSERT_FALSE(PlayerCalls().empty());
        EXPECT_EQ(PlayerCalls().back(), tested.opened);
        PlayerCalls().clear();
    }
}

// Every placement sends the rectangle truncated toward zero, then opens
// the video again.
TEST_F(UIVideoButtonTest, EveryPlacementSendsTheRectangleThenOpensAgain) {
    const struct {
        CTRect<float> parent;
        const char* rect;
    } cases[] = {
        {{0, 0, 800, 600}, "SetRect 10,20,330,260 0"},
        {{-30.5f, -40.75f, 770, 560}, "SetRect -19,-20,300,219 0"},
        {{0.25f, 0.25f, 800, 600}, "SetRect 10,20,331,260 0"},
    };
    IUIVideoButton* button = NewButton("movies\\menu");
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.rect);
        PlayerCalls().clear();
        button->Reposition(&tested.parent);
        EXPECT_EQ(PlayerCalls(), (std::vector<std::string>{tested.rect, "Open movies\\menu.bik 1"}));
    }
}

// Hidden, parked or shown, the button asks for the direct drawing pass and
// hands over nothing of its own, even with a look and a text.
TEST_F(UIVideoButtonTest, TheButtonQueuesItselfAndDrawsNothingOfItsOwn) {
    for (int visibleFlag : {1, 2, 16, 0}) {
        SCOPED_TRACE(visibleFlag);
        CTestButton* button = Read(new CTestButton, ButtonFile("movies\\menu"));
        GiveLook(button, L"Play");
        button->ShowWindow(visibleFlag);

        CRecordingVisitor visitor;
        static_cast<IUIElement*>(button)->Visit(&visitor);
        EXPECT_EQ(visitor.vLater, std::vector<IUIElement*>{button});
        EXPECT_TRUE(visitor.vRects.empty());
        EXPECT_TRUE(visitor.vTexts.empty());
    }
}

// Update, Draw and the button's own two operations reach the player with
// the caller's arguments and answer what it answers.
TEST_F(UIVideoButtonTest, ThePlayerGetsTheCallsAndGivesTheAnswers) {
    IUIVideoButton* button = NewButton("movies\\menu");
    CRecordingVideoPlayer* player = Player(button);
    ASSERT_NE(player, nullptr);
    const struct {
        bool updated;
        int paused;
        int looped;
    } answers[] = {{true, 1, 0}, {false, 0, 1}, {true, 7, -3}};
    unsigned time = 2500;
    for (const auto& answer : answers) {
        player->bUpdateAnswer = answer.updated;
        player->nPauseAnswer = answer.paused;
        player->nLoopAnswer = answer.looped;
        PlayerCalls().clear();
        EXPECT_EQ(button->Update(&time), answer.updated);
        EXPECT_EQ(button->CallVideoPlayer11(answer.paused + 10), answer.paused);
        EXPECT_EQ(button->CallVideoPlayer12(answer.looped - 10), answer.looped);
        EXPECT_EQ(PlayerCalls(), (std::vector<std::string>{FormatString("Update %u 0", time),
                                                           FormatString("Pause %d", answer.paused + 10),
                                                           FormatString("Loop %d", answer.looped - 10)}));
        time += 40;
    }
    button->Draw(pGFX);
    EXPECT_EQ(player->pDrawnWith, pGFX.Get());
}

// Never read, the button has no player: it does nothing and answers 0.
TEST_F(UIVideoButtonTest, AButtonWithoutAPlayerDoesNothing) {
    const COwnerPtr<IUIVideoButton> button = CreateCommonObject<IUIVideoButton>(CLASS_ID_UI_VIDEO_BUTTON);
    ASSERT_TRUE(button);
    const unsigned time = 100;
    EXPECT_FALSE(button->Update(&time));
    EXPECT_EQ(button->CallVideoPlayer11(1), 0);
    EXPECT_EQ(button->CallVideoPlayer12(1), 0);
    button->Reposition(&SCREEN);
    button->Draw(pGFX);
    EXPECT_EQ(PlayerCalls(), std::vector<std::string>{});
}

// Read back, the button keeps its name and its own player, opens the video
// on it and saves the same bytes; a screen file written out gives back the
// name, and reading it makes and places a new player.
TEST_F(UIVideoButtonTest, BothFormsComeBackWhole) {
    IUIVideoButton* button = NewButton("movies\\menu");
    Player(button)->nTag = 77;
    const Bytes bytes = SavedObject(button);
    PlayerCalls().clear();
    auto* loaded = dynamic_cast<IUIVideoButton*>(LoadedWindow(bytes));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, button);
    CRecordingVideoPlayer* player = Player(loaded);
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player, Player(button));
    EXPECT_EQ(player->nTag, 77);
    EXPECT_EQ(PlayerCalls(), std::vector<std::string>{"Open movies\\menu.bik 1"});
    EXPECT_EQ(player->pOpenedWith, pGFX.Get());
    EXPECT_EQ(SavedObject(loaded), bytes);

    const std::string written = WriteTree([&](IDataTree* tree) { button->SerializeTree(tree); });
    const std::string key = "<BinkFile>movies\\menu</BinkFile>";
    EXPECT_NE(written.find(key), std::string::npos) << written;
    PlayerCalls().clear();
    IUIVideoButton* read = ReadWindow<IUIVideoButton>(CLASS_ID_UI_VIDEO_BUTTON, written);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(WriteTree([&](IDataTree* tree) { read->SerializeTree(tree); }).find(key), std::string::npos);
    EXPECT_EQ(PlayerCalls(),
              (std::vector<std::string>{"SetMode 1", "SetRect 10,20,330,260 0", "Open movies\\menu.bik 1"}));
}

// A saved game whose player chunk names an object of another class, or no
// object, leaves the button without a player.
TEST_F(UIVideoButtonTest, ASavedPlayerMustBeAVideoPlayer) {
    CRefPtr<CFakeText> text = new CFakeText;
    const struct {
        const char* name;
        IRefCount* stored;
    } cases[] = {{"a text", text.Get()}, {"nothing", nullptr}};
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        const Bytes saved = SavedInChunkOne(
            [&](IStructureSaver* saver) {
                std::string name = "movies\\menu";
                SerializeChunk(saver, CUIVideoButton::CHUNK_BINK_FILE, name);
                saver->StartChunk(CUIVideoButton::CHUNK_PLAYER);
                saver->StoreObject(tested.stored);
                saver->FinishChunk();
            },
            pFactory);
        IUIVideoButton* button = NewButton("movies\\other");
        ASSERT_NE(Player(button), nullptr);
        PlayerCalls().clear();
        ASSERT_TRUE(InChunkOne(
            saved, [&](IStructureSaver* reader) { button->Serialize(reader); }, pFactory));
        EXPECT_EQ(dynamic_cast<CUIVideoButton*>(button)->GetPlayer(), nullptr);
        EXPECT_EQ(PlayerCalls(), std::vector<std::string>{});
        EXPECT_EQ(button->CallVideoPlayer11(1), 0);
    }
}

}  // namespace
