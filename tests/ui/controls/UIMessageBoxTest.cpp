// The question box: its labels by kind, the result and the message a press
// of a child gives, the parent it makes modal, its children found by
// identifier and class after a screen file and after a saved game, and the
// kind and result kept out of both forms.
#include "ui/controls/UIMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIButton.h"
#include "ui/IUIDialog.h"
#include "ui/bridges/MessageBoxBridge.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/InputCodes.h"

namespace {

// A container that notes the messages it is sent and each time it is made
// modal or not, with the box's visible flag at that moment.
class CParentWindow : public CTestContainer {
public:
    struct SModalCall {
        bool modal;
        int boxVisibleFlag;
    };

    void SetModal(bool modal) override {
        vModalCalls.push_back({modal, pBox != nullptr ? pBox->GetVisibleFlag() : -1});
        CTestContainer::SetModal(modal);
    }
    int ProcessMessage(SUIMessage* message) override {
        vMessages.push_back(*message);
        return CTestContainer::ProcessMessage(message);
    }

    IUIElement* pBox = nullptr;
    std::vector<SModalCall> vModalCalls;
    std::vector<SUIMessage> vMessages;
};

// One child of a box's screen file, made by its class identifier as a real
// file names it, placed apart from its siblings.
std::string BoxChild(int classID, int id, int x, const char* textKey, int currentState = 0) {
    return "<item ClassTypeID=\"" + std::to_string(classID) + "\" ElementID=\"" + std::to_string(id) +
           "\" CurrentState=\"" + std::to_string(currentState) + "\"><WindowPos x=\"" + std::to_string(x) +
           "\" y=\"10\"/><WindowSize x=\"50\" y=\"20\"/><States><item><TextKey>" + textKey +
           "</TextKey></item><item/></States></item>";
}

std::string MessageBoxFile(const std::string& children) {
    return R"(<base ElementID="40"><WindowPos x="100" y="100"/><WindowSize x="400" y="200"/>)"
           "<States><item><TextKey>ui_box</TextKey></item></States><Children>" +
           children + "</Children></base>";
}

// Two buttons and a text, as the OK box's file gives them.
std::string WholeBoxFile() {
    return MessageBoxFile(BoxChild(CLASS_ID_UI_BUTTON, 1, 10, "ui_left") +
                          BoxChild(CLASS_ID_UI_BUTTON, 2, 70, "ui_right", 1) +
                          BoxChild(CLASS_ID_UI_STATIC, 3, 130, "ui_question"));
}

void ExpectMessage(const SUIMessage& actual, const SUIMessage& expected) {
    EXPECT_EQ(actual.code, expected.code);
    EXPECT_EQ(actual.param1, expected.param1);
    EXPECT_EQ(actual.param2, expected.param2);
}

class UIMessageBoxTest : public CWindowFixture {
protected:
    UIMessageBoxTest() {
        AddUIModuleClasses();
        pFactory = GetKavioBinding().pSLS->GetFactory();
        FileTexts();
    }

    // The texts of the screen file's keys, made anew: a state's text is the
    // text manager's own object, so a label set on one window stays on the
    // key for every window read after it.
    void FileTexts() {
        oManagers.pTexts->AddString("ui_left", L"Left");
        oManagers.pTexts->AddString("ui_right", L"Right");
        oManagers.pTexts->AddString("ui_question", L"Question");
        oManagers.pTexts->AddString("ui_box", L"Box");
    }

    // A new box made by the module's factory, held by the test.
    CUIMessageBoxBridge* NewBox() {
        auto* made = CreateCommonObject<IUIContainer>(CLASS_ID_UI_MESSAGE_BOX);
        if (made == nullptr)
            return nullptr;
        vHeld.emplace_back(made);
        return dynamic_cast<CUIMessageBoxBridge*>(made);
    }
    // A new box read from the screen file and placed on the screen.
    CUIMessageBoxBridge* ReadBox(const std::string& file) {
        CUIMessageBoxBridge* box = NewBox();
        if (box == nullptr)
            return nullptr;
        ReadTree(file, [&](IDataTree* tree) { box->SerializeTree(tree); });
        box->Reposition(&SCREEN);
        return box;
    }
    // A parent held by the test with the box as its child.
    CParentWindow* ParentOf(IUIElement* box) {
        auto* parent = new CParentWindow;
        vHeld.emplace_back(parent);
        parent->pBox = box;
        parent->AddChild(box);
        // The parent's list owns the box now; the test's own hold goes.
        for (auto each = vHeld.begin(); each != vHeld.end(); ++each) {
            if (each->Get() == box) {
                vHeld.erase(each);
                break;
            }
        }
        return parent;
    }
    // A left click in the middle of the child, through the box.
    static void Click(IUIContainer* box, int id) {
        IUIElement* child = box->GetChild(id);
        ASSERT_NE(child, nullptr) << id;
        CTRect<float> rect = {};
        child->GetPlacement(nullptr, nullptr, &rect);
        ASSERT_LT(rect.x1, rect.x2) << id;
        const CVec2 centre = {(rect.x1 + rect.x2) / 2, (rect.y1 + rect.y2) / 2};
        box->OnButtonDown(&centre, LEFT_BUTTON);
        box->OnButtonUp(&centre, LEFT_BUTTON);
    }
    static int Press(IUIElement* box, int id, int state = 0) {
        SUIMessage pushed = {UI_NOTIFY_PUSHED, id, state};
        return box->ProcessMessage(&pushed);
    }
    static std::wstring Text(IUIContainer* box, int id) {
        IUIElement* child = box->GetChild(id);
        return child != nullptr ? child->GetStateText(0) : L"(none)";
    }

    Bytes SavedObject(IRefCount* object) {
        return Save(
            [&](IStructureSaver* saver) {
                saver->StartChunk(1);
                saver->StoreObject(object);
                saver->FinishChunk();
            },
            pFactory);
    }
    // The object of chunk 1 as a box held by the test; null when it is none.
    CUIMessageBoxBridge* LoadedBox(const Bytes& bytes) {
        CRefPtr<IStructureSaver> reader = Open(bytes, pFactory);
        if (!reader->StartChunk(1))
            return nullptr;
        IUIElement* loaded = AsUIElement(reader->LoadObject());
        reader->FinishChunk();
        if (loaded == nullptr)
            return nullptr;
        vHeld.emplace_back(loaded);
        return dynamic_cast<CUIMessageBoxBridge*>(loaded);
    }

    std::vector<COwnerPtr<IUIElement>> vHeld;
};

TEST_F(UIMessageBoxTest, TheFactoryMakesTheBoxAsAContainerWithItsOperations) {
    CUIMessageBoxBridge* box = NewBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetCommonClassID(static_cast<IUIContainer*>(box)), CLASS_ID_UI_MESSAGE_BOX);
    EXPECT_EQ(box->GetResult(), CUIMessageBox::RESULT_OK);
    const COwnerPtr<IUIElement> child = CreateUIElement(CLASS_ID_UI_MESSAGE_BOX);
    EXPECT_NE(child.Get(), nullptr) << "a screen file may name it as a child";
}

TEST_F(UIMessageBoxTest, APressGivesTheResultOfTheKindAndTellsTheParent) {
    struct SCase {
        int type;
        int pressed;
        int expected;
        // The result before the press, other than the one expected where the
        // kind sets one.
        int before;
    };
    const SCase cases[] = {
        {0, 1, 0, 3}, {0, 2, 0, 3}, {0, 3, 0, 3}, {1, 1, 0, 3}, {1, 2, 1, 3}, {1, 3, 1, 3},  {1, 9, 1, 3},
        {2, 1, 2, 3}, {2, 2, 3, 2}, {2, 3, 3, 2}, {2, 9, 3, 2}, {3, 1, 3, 3}, {-1, 2, 2, 2}, {3, 2, 2, 2},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(testing::Message() << "type " << tested.type << ", pressed " << tested.pressed);
        CUIMessageBoxBridge* box = NewBox();
        ASSERT_NE(box, nullptr);
        CParentWindow* parent = ParentOf(box);
        box->SetType(CUIMessageBox::TYPE_YES_NO);
        Press(box, tested.before == CUIMessageBox::RESULT_YES ? 1 : 2);
        ASSERT_EQ(box->GetResult(), tested.before);
        parent->vMessages.clear();

        box->SetType(tested.type);
        EXPECT_EQ(Press(box, tested.pressed, 7), 1);
        EXPECT_EQ(box->GetResult(), tested.expected);
        ASSERT_EQ(parent->vMessages.size(), 1u);
        ExpectMessage(parent->vMessages[0], {UI_NOTIFY_MESSAGE_BOX_PRESSED, tested.pressed, 7});
    }
}

TEST_F(UIMessageBoxTest, OtherMessagesAreTheContainers) {
    CUIMessageBoxBridge* box = NewBox();
    ASSERT_NE(box, nullptr);
    CParentWindow* parent = ParentOf(box);
    box->SetType(CUIMessageBox::TYPE_YES_NO);
    Press(box, 1);
    parent->vMessages.clear();

    SUIMessage changed = {UI_NOTIFY_STATE_CHANGED, 1, 1};
    EXPECT_EQ(box->ProcessMessage(&changed), 0) << "a child's news stays with the container";
    SUIMessage passedUp = {UI_MESSAGE_PASS_UP | 5, 1, 2};
    EXPECT_EQ(box->ProcessMessage(&passedUp), 1);
    SUIMessage beginModal = {0x10090, 0, 0};
    EXPECT_EQ(box->ProcessMessage(&beginModal), 1);
    EXPECT_TRUE(box->IsModal());
    EXPECT_EQ(box->ProcessMessage(nullptr), 0);

    ASSERT_EQ(parent->vMessages.size(), 1u);
    ExpectMessage(parent->vMessages[0], passedUp);
    EXPECT_EQ(box->GetResult(), CUIMessageBox::RESULT_YES);
}

TEST_F(UIMessageBoxTest, APressWithoutAParentStillGivesTheResult) {
    CUIMessageBoxBridge* box = NewBox();
    ASSERT_NE(box, nullptr);
    box->SetType(CUIMessageBox::TYPE_OK_CANCEL);
    EXPECT_EQ(Press(box, 2), 1);
    EXPECT_EQ(box->GetResult(), CUIMessageBox::RESULT_CANCEL);
}

TEST_F(UIMessageBoxTest, TheKindLabelsTheButtons) {
    struct SCase {
        int type;
        const wchar_t* first;
        const wchar_t* second;
    };
    for (const SCase& tested :
         {SCase{0, L"OK", L"Right"}, SCase{1, L"OK", L"Cancel"}, SCase{2, L"Yes", L"No"},
          SCase{5, L"Left", L"Right"}, SCase{-1, L"Left", L"Right"}}) {
        SCOPED_TRACE(tested.type);
        FileTexts();
        CUIMessageBoxBridge* box = ReadBox(WholeBoxFile());
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(Text(box, 2), L"Right") << "the file's label";
        box->SetType(tested.type);
        EXPECT_EQ(Text(box, 1), tested.first);
        EXPECT_EQ(Text(box, 2), tested.second);
        EXPECT_EQ(Text(box, 3), L"Question");
        EXPECT_EQ(std::wstring(box->GetStateText(0)), L"Box");
    }
}

TEST_F(UIMessageBoxTest, TheBoxsTextIsItsTextChilds) {
    CUIMessageBoxBridge* box = ReadBox(WholeBoxFile());
    ASSERT_NE(box, nullptr);
    box->SetStateText(0, L"Quit the mission?");
    EXPECT_EQ(Text(box, 3), L"Quit the mission?");
    EXPECT_EQ(std::wstring(box->GetStateText(0)), L"Box") << "the box's own state keeps its text";
    EXPECT_EQ(Text(box, 1), L"Left");
    EXPECT_EQ(Text(box, 2), L"Right");
}

TEST_F(UIMessageBoxTest, ShowingMakesTheParentModalFirstAndHidingLeavesIt) {
    CUIMessageBoxBridge* box = NewBox();
    ASSERT_NE(box, nullptr);
    CParentWindow* parent = ParentOf(box);
    box->ShowWindow(0);
    EXPECT_TRUE(parent->vModalCalls.empty());
    EXPECT_FALSE(parent->IsModal());

    box->ShowWindow(1);
    ASSERT_EQ(parent->vModalCalls.size(), 1u);
    EXPECT_TRUE(parent->vModalCalls[0].modal);
    EXPECT_EQ(parent->vModalCalls[0].boxVisibleFlag, 0) << "the parent is made modal before the box shows";
    EXPECT_TRUE(parent->IsModal());
    EXPECT_EQ(box->GetVisibleFlag(), 1);

    box->ShowWindow(0);
    EXPECT_EQ(parent->vModalCalls.size(), 1u);
    EXPECT_TRUE(parent->IsModal());
    EXPECT_EQ(box->GetVisibleFlag(), 0);
}

TEST_F(UIMessageBoxTest, ShowingWithoutAParentOnlyShows) {
    CUIMessageBoxBridge* box = NewBox();
    ASSERT_NE(box, nullptr);
    box->ShowWindow(0);
    box->ShowWindow(1);
    EXPECT_EQ(box->GetVisibleFlag(), 1);
}

// Each child of a screen file is taken for what it is; a missing one or one
// of another class is neither labelled nor given the text, and every click
// still gives a result and the message.
TEST_F(UIMessageBoxTest, ClicksOnTheChildrenOfAScreenFile) {
    struct SCase {
        const char* name;
        std::string children;
        const wchar_t* first;
        const wchar_t* second;
        const wchar_t* text;
    };
    const SCase cases[] = {
        {"the whole box",
         BoxChild(CLASS_ID_UI_BUTTON, 1, 10, "ui_left") + BoxChild(CLASS_ID_UI_BUTTON, 2, 70, "ui_right", 1) +
             BoxChild(CLASS_ID_UI_STATIC, 3, 130, "ui_question"),
         L"OK", L"Cancel", L"Asked"},
        {"child 1 a static",
         BoxChild(CLASS_ID_UI_STATIC, 1, 10, "ui_left") + BoxChild(CLASS_ID_UI_BUTTON, 2, 70, "ui_right", 1) +
             BoxChild(CLASS_ID_UI_STATIC, 3, 130, "ui_question"),
         L"Left", L"Cancel", L"Asked"},
        {"child 3 a button",
         BoxChild(CLASS_ID_UI_BUTTON, 1, 10, "ui_left") + BoxChild(CLASS_ID_UI_BUTTON, 2, 70, "ui_right", 1) +
             BoxChild(CLASS_ID_UI_BUTTON, 3, 130, "ui_question"),
         L"OK", L"Cancel", L"Question"},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        FileTexts();
        CUIMessageBoxBridge* box = ReadBox(MessageBoxFile(tested.children));
        ASSERT_NE(box, nullptr);
        CParentWindow* parent = ParentOf(box);
        box->SetType(CUIMessageBox::TYPE_OK_CANCEL);
        box->SetStateText(0, L"Asked");
        EXPECT_EQ(Text(box, 1), tested.first);
        EXPECT_EQ(Text(box, 2), tested.second);
        EXPECT_EQ(Text(box, 3), tested.text);

        Click(box, 2);
        EXPECT_EQ(box->GetResult(), CUIMessageBox::RESULT_CANCEL);
        Click(box, 1);
        EXPECT_EQ(box->GetResult(), CUIMessageBox::RESULT_OK);
        Click(box, 3);
        EXPECT_EQ(box->GetResult(), CUIMessageBox::RESULT_CANCEL);
        ASSERT_EQ(parent->vMessages.size(), 3u);
        ExpectMessage(parent->vMessages[0], {UI_NOTIFY_MESSAGE_BOX_PRESSED, 2, 1});
        ExpectMessage(parent->vMessages[1], {UI_NOTIFY_MESSAGE_BOX_PRESSED, 1, 0});
        ExpectMessage(parent->vMessages[2], {UI_NOTIFY_MESSAGE_BOX_PRESSED, 3, 0});
    }
}

TEST_F(UIMessageBoxTest, AFileWithoutChildrenGivesABoxThatStillAnswers) {
    CUIMessageBoxBridge* box = ReadBox(MessageBoxFile(""));
    ASSERT_NE(box, nullptr);
    CParentWindow* parent = ParentOf(box);
    box->SetType(CUIMessageBox::TYPE_YES_NO);
    box->SetStateText(0, L"Asked");
    EXPECT_EQ(std::wstring(box->GetStateText(0)), L"Box");
    EXPECT_EQ(Press(box, 1), 1);
    EXPECT_EQ(box->GetResult(), CUIMessageBox::RESULT_YES);
    ASSERT_EQ(parent->vMessages.size(), 1u);
    ExpectMessage(parent->vMessages[0], {UI_NOTIFY_MESSAGE_BOX_PRESSED, 1, 0});
}

// The box holds no reference to its children: one that leaves it is gone
// and must not be labelled.
TEST_F(UIMessageBoxTest, AChildTakenOutIsNoLongerLabelled) {
    CUIMessageBoxBridge* box = ReadBox(WholeBoxFile());
    ASSERT_NE(box, nullptr);
    box->RemoveChild(box->GetChild(1));
    box->RemoveChild(box->GetChild(3));
    ASSERT_EQ(box->GetChild(1), nullptr);
    box->SetType(CUIMessageBox::TYPE_YES_NO);
    box->SetStateText(0, L"Asked");
    EXPECT_EQ(Text(box, 2), L"No");

    box->RemoveAllChildren();
    box->SetType(CUIMessageBox::TYPE_OK_CANCEL);
    box->SetStateText(0, L"Asked");
    EXPECT_EQ(Press(box, 2), 1);
    EXPECT_EQ(box->GetResult(), CUIMessageBox::RESULT_CANCEL);
}

// A child inside a container of the box can leave without the box hearing
// of it; labelling must not reach it afterwards.
TEST_F(UIMessageBoxTest, AChildThatLeavesAContainerInsideTheBoxIsNoLongerLabelled) {
    const std::string dialog = "<item ClassTypeID=\"" + std::to_string(CLASS_ID_UI_DIALOG) +
                               "\" ElementID=\"10\"><Children>" +
                               BoxChild(CLASS_ID_UI_BUTTON, 1, 10, "ui_left") + "</Children></item>";
    CUIMessageBoxBridge* box = ReadBox(MessageBoxFile(dialog));
    ASSERT_NE(box, nullptr);
    box->SetType(CUIMessageBox::TYPE_OK_CANCEL);
    EXPECT_EQ(Text(box, 1), L"OK");
    auto* inner = dynamic_cast<IUIContainer*>(box->GetChild(10));
    ASSERT_NE(inner, nullptr);
    inner->RemoveChild(inner->GetChild(1));
    box->SetType(CUIMessageBox::TYPE_YES_NO);
    EXPECT_EQ(box->GetChild(1), nullptr);
}

// The owner may let the box go while it is told of the press, which empties
// the box: the result is still the one of the kind the press was made in.
TEST_F(UIMessageBoxTest, AnOwnerThatLetsTheBoxGoOnThePressStillFindsItsResult) {
    class CDroppingParent : public CParentWindow {
    public:
        int ProcessMessage(SUIMessage* message) override {
            const int answer = CParentWindow::ProcessMessage(message);
            if (message->code == UI_NOTIFY_MESSAGE_BOX_PRESSED)
                RemoveChild(pBox);
            return answer;
        }
    };
    CUIMessageBoxBridge* box = NewBox();
    ASSERT_NE(box, nullptr);
    const CRefPtr<IUIContainer> kept = static_cast<IUIContainer*>(box);
    auto* parent = new CDroppingParent;
    vHeld.emplace_back(parent);
    parent->pBox = box;
    parent->AddChild(box);
    vHeld.erase(vHeld.begin());
    box->SetType(CUIMessageBox::TYPE_YES_NO);
    EXPECT_EQ(Press(box, 2), 1);
    EXPECT_EQ(box->GetResult(), CUIMessageBox::RESULT_NO);
}

TEST_F(UIMessageBoxTest, ASavedBoxComesBackWithItsChildrenAndNeitherKindNorResult) {
    CUIMessageBoxBridge* box = ReadBox(WholeBoxFile());
    ASSERT_NE(box, nullptr);
    box->SetType(CUIMessageBox::TYPE_YES_NO);
    Press(box, 2);
    ASSERT_EQ(box->GetResult(), CUIMessageBox::RESULT_NO);

    CUIMessageBoxBridge* loaded = LoadedBox(SavedObject(static_cast<IUIContainer*>(box)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetElementID(), 40);
    EXPECT_EQ(loaded->GetResult(), CUIMessageBox::RESULT_OK);
    Press(loaded, 2);
    EXPECT_EQ(loaded->GetResult(), CUIMessageBox::RESULT_OK) << "an OK box until told otherwise";

    loaded->SetStateText(0, L"Load the game?");
    EXPECT_EQ(Text(loaded, 3), L"Load the game?");
    loaded->SetType(CUIMessageBox::TYPE_OK_CANCEL);
    EXPECT_EQ(Text(loaded, 1), L"OK");
    EXPECT_EQ(Text(loaded, 2), L"Cancel");
    CParentWindow* parent = ParentOf(loaded);
    Click(loaded, 2);
    EXPECT_EQ(loaded->GetResult(), CUIMessageBox::RESULT_CANCEL);
    ASSERT_EQ(parent->vMessages.size(), 1u);
    ExpectMessage(parent->vMessages[0], {UI_NOTIFY_MESSAGE_BOX_PRESSED, 2, 1});
}

TEST_F(UIMessageBoxTest, BothFormsAreTheContainersAlone) {
    CUIMessageBoxBridge* box = NewBox();
    ASSERT_NE(box, nullptr);
    box->SetElementID(5);
    box->SetType(CUIMessageBox::TYPE_YES_NO);
    Press(box, 2);
    ASSERT_EQ(box->GetResult(), CUIMessageBox::RESULT_NO);
    CExposedContainer container;
    container.nElementID = 5;

    const Bytes saved = Save([&](IStructureSaver* saver) { box->Serialize(saver); }, pFactory);
    const Bytes expected = Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(CUIMessageBox::CHUNK_CONTAINER);
            container.Serialize(saver);
            saver->FinishChunk();
        },
        pFactory);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(WriteTree([&](IDataTree* tree) { box->SerializeTree(tree); }),
              WriteTree([&](IDataTree* tree) { container.SerializeTree(tree); }));
}

}  // namespace
