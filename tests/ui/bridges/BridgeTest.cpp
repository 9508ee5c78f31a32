// The bridge that gives a window its interface and its reference count.
#include "ui/bridges/UIBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TreeTestSupport.h"
#include "tests/support/UIFakes.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/bridges/BasicBridges.h"

namespace {

// Counts the windows alive and notes the window operations that ran.
class CCountedWindow : public CSimpleWindow {
public:
    CCountedWindow() { ++nAlive; }
    CCountedWindow(CCountedWindow&&) = delete;
    // The declared destructor would otherwise suppress the move assignment. Assigning leaves
    // nAlive alone, since no window begins or ends by it. With the move constructor deleted there
    // is no copying either, so every window counted came through the default constructor.
    CCountedWindow& operator=(CCountedWindow&&) = default;
    ~CCountedWindow() override { --nAlive; }

    bool Update(const unsigned*) override { return Ran("Update"); }
    bool OnMouseOver(const CVec2*) override { return Ran("OnMouseOver"); }
    void SetTextureCoords(const CTRect<float>*) override { Ran("SetTextureCoords"); }
    bool OnRightButtonDown(const CVec2*, int) override { return Ran("OnRightButtonDown"); }
    bool OnRightButtonUp(const CVec2*, int) override { return Ran("OnRightButtonUp"); }
    bool OnKey(int, int, bool, int) override { return Ran("OnKey"); }
    void SetStateText(int, const wchar_t*) override { Ran("SetStateText"); }
    const wchar_t* GetStateText(int) override {
        Ran("GetStateText");
        return L"";
    }
    void SetStateToolTip(int, const wchar_t*) override { Ran("SetStateToolTip"); }
    void SetActive(bool) override { Ran("SetActive"); }
    bool IsActive() override { return Ran("IsActive"); }
    IUIElement* Pick(const CVec2*, int) override {
        Ran("Pick");
        return nullptr;
    }
    void GetTextSize(int, int*, int*) override { Ran("GetTextSize"); }

    static inline int nAlive = 0;
    // Static, because the window sits inside a bridge and the tests read the notes through the
    // class, even after the object is gone.
    static inline std::vector<std::string> vRan;

private:
    // Answers true so that the bool operations can note their name and return in one step.
    static bool Ran(const char* operation) {
        vRan.push_back(operation);
        return true;
    }
};

using CCountedBridge = CTUIBridge<IUIElement, CCountedWindow>;

class BridgeTest : public ::testing::Test {
protected:
    // The counters outlive each test, so what one left behind must not reach the next.
    void SetUp() override {
        CCountedWindow::nAlive = 0;
        CCountedWindow::vRan.clear();
    }
};

TEST_F(BridgeTest, OneOrdinaryReferenceMadeAndDroppedEndsTheObject) {
    // A plain pointer, since a CRefPtr would hold a reference of its own and the count could not
    // be seen at 0. The last Release ends the object, and the pointer must not be used after it.
    IUIElement* element = new CCountedBridge;
    EXPECT_EQ(static_cast<CCountedBridge*>(element)->GetRefCountWord(), 0u);
    EXPECT_EQ(CCountedWindow::nAlive, 1);
    element->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
    element->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    EXPECT_EQ(CCountedWindow::nAlive, 0);
}

TEST_F(BridgeTest, TheLastOwnerGoneRebuildsTheWindowForTheOrdinaryHolders) {
    auto* bridge = new CCountedBridge;
    IUIElement* element = bridge;
    element->AddRef(REF_OWNING, REF_MASK_ORDINARY);
    element->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
    element->SetElementID(42);
    const CVec2 size = {10, 10};
    element->SetPlacement(nullptr, &size);
    // The only owning reference goes while an ordinary one remains, so the object stays but its
    // window starts afresh.
    element->Release(REF_OWNING, REF_MASK_OWNING);
    // The low 1 is the ordinary reference still held; the top bit is set by the reset, and IsValid
    // answers 0 from then on.
    EXPECT_EQ(bridge->GetRefCountWord(), 0x80000001u);
    EXPECT_EQ(element->IsValid(), 0);
    EXPECT_EQ(element->GetElementID(), -1) << "the window is a default one again";
    CVec2 placed = {};
    element->GetPlacement(nullptr, &placed, nullptr);
    EXPECT_FLOAT_EQ(placed.x, 0);
    // Still one window: the reset leaves neither a second one alive nor the bridge without one.
    EXPECT_EQ(CCountedWindow::nAlive, 1);
    element->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    EXPECT_EQ(CCountedWindow::nAlive, 0);
}

TEST_F(BridgeTest, OrdinaryReferencesAloneNeverReset) {
    auto* bridge = new CCountedBridge;
    // Adds three ordinary references at once, which the three Releases below take back one by one:
    // 3, 2, 1, 0. There was never an owner to lose, so at 1 the window is still valid and keeps
    // its ID 7.
    bridge->AddRef(3, 0);
    EXPECT_EQ(bridge->GetRefCountWord(), 3u) << "the mask is not used";
    bridge->SetElementID(7);
    bridge->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    bridge->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    EXPECT_EQ(bridge->IsValid(), 1);
    EXPECT_EQ(bridge->GetElementID(), 7);
    bridge->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    EXPECT_EQ(CCountedWindow::nAlive, 0);
}

TEST_F(BridgeTest, EverySlotRunsTheWindowOperationOfItsName) {
    CRefPtr<CCountedBridge> bridge = new CCountedBridge;
    // The calls go through the interface pointer, so each is dispatched by its slot. Every
    // override notes its own name, and two operations that were swapped would show up as names out
    // of order.
    IUIElement* element = bridge.Get();
    const unsigned time = 0;
    const CVec2 point = {};
    const CTRect<float> rect = {};
    int number = 0;
    element->Update(&time);
    element->SetTextureCoords(&rect);
    element->OnMouseOver(&point);
    element->OnRightButtonDown(&point, 0);
    element->OnRightButtonUp(&point, 0);
    element->OnKey(0, 0, true, 0);
    element->SetStateText(0, L"");
    element->GetStateText(0);
    element->SetStateToolTip(0, L"");
    element->SetActive(true);
    element->IsActive();
    element->Pick(&point, 0);
    element->GetTextSize(0, &number, &number);
    EXPECT_EQ(CCountedWindow::vRan,
              (std::vector<std::string>{"Update", "SetTextureCoords", "OnMouseOver", "OnRightButtonDown",
                                        "OnRightButtonUp", "OnKey", "SetStateText", "GetStateText",
                                        "SetStateToolTip", "SetActive", "IsActive", "Pick", "GetTextSize"}));
}

TEST_F(BridgeTest, AWindowReachesItsOwnInterfaceOnlyInsideABridge) {
    CRefPtr<CRecordingUIContainer> parent = new CRecordingUIContainer;
    CRefPtr<CUIStaticBridge> bridge = new CUIStaticBridge;
    IUIElement* element = bridge.Get();
    element->SetParent(parent.Get());
    element->SetFocus(true);
    // The parent is handed the bridge's interface, not the address of the window inside it.
    EXPECT_EQ(parent->pFocused, element);

    CSimpleWindow bare;
    bare.SetParent(parent.Get());
    bare.SetFocus(true);
    // The bare window has no interface to give, so the parent receives null. It held the bridge's
    // element until then, which shows that the call did arrive.
    EXPECT_EQ(parent->pFocused, nullptr);
    bare.SetParent(nullptr);
}

TEST_F(BridgeTest, PlainWindowsPassOnlyFlaggedMessagesToTheirParent) {
    CRefPtr<CRecordingUIContainer> parent = new CRecordingUIContainer;
    parent->nAnswer = 5;
    CRefPtr<CUIButtonBridge> button = new CUIButtonBridge;
    SUIMessage plain = {0x1234, 1, 2};
    // The same code as the plain message but for the flag, so the flag alone decides. The parent's
    // answer, 5, comes back through the button, and the code reaches the parent with the flag
    // still set.
    SUIMessage flagged = {UI_MESSAGE_PASS_UP | 0x1234, 1, 2};
    EXPECT_EQ(button->ProcessMessage(&flagged), 0) << "no parent";
    button->SetParent(parent.Get());
    EXPECT_EQ(button->ProcessMessage(&plain), 0);
    EXPECT_EQ(parent->nMessages, 0);
    EXPECT_EQ(button->ProcessMessage(&flagged), 5);
    EXPECT_EQ(parent->nMessages, 1);
    EXPECT_EQ(parent->oLastMessage.code, flagged.code);
}

// Gives the element's serialized form as text, so that two elements can be compared by all they
// write.
std::string Written(IUIElement* element) {
    return WriteTree([&](IDataTree* tree) { element->SerializeTree(tree); });
}

TEST_F(BridgeTest, TheStaticHasNoBackgroundAndCopiesItselfTheButtonDoesNot) {
    CRefPtr<CUIStaticBridge> label = new CUIStaticBridge;
    CRefPtr<CUIButtonBridge> button = new CUIButtonBridge;
    EXPECT_NE(Written(label).find(R"(Background="0")"), std::string::npos);
    EXPECT_NE(Written(button).find(R"(Background="1")"), std::string::npos);
    EXPECT_EQ(button->Duplicate(), nullptr);

    label->SetElementID(3);
    const CVec2 size = {20, 10};
    label->SetPlacement(nullptr, &size);
    CRefPtr<IUIElement> copy = label->Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), static_cast<IUIElement*>(label.Get()));
    // The copy comes back with no reference counted; the CRefPtr that takes it adds the 1.
    EXPECT_EQ(static_cast<CUIStaticBridge*>(copy.Get())->GetRefCountWord(), 1u)
        << "count 0 before this holder";
    EXPECT_EQ(copy->GetElementID(), 3);
    EXPECT_EQ(Written(copy), Written(label));

    // A reset static is again a static.
    label->AddRef(REF_OWNING, REF_MASK_ORDINARY);
    // The CRefPtr still holds its ordinary reference, so losing the owner resets the label instead
    // of ending it. The background must return to the static's 0, not to the 1 a button writes.
    label->Release(REF_OWNING, REF_MASK_OWNING);
    EXPECT_EQ(label->IsValid(), 0);
    EXPECT_NE(Written(label).find(R"(Background="0")"), std::string::npos);
}

class BridgeDrawingTest : public CWindowFixture {};

// The two plain controls read from one screen-file node without
// "Background": only the button hands its state's rectangles over.
TEST_F(BridgeDrawingTest, OnlyTheButtonDrawsItsBackgroundByDefault) {
    // One state with one texture and one Maps entry, so a control that draws its background hands
    // over exactly one rectangle.
    const std::string node = R"(<base><WindowSize x="40" y="20"/><States><item><AppearanceNormal>
        <Texture>ui\window</Texture><Maps x1="0" y1="0" x2="8" y2="8"/></AppearanceNormal></item></States></base>)";
    CRefPtr<IUIElement> label = new CUIStaticBridge;
    CRefPtr<IUIElement> button = new CUIButtonBridge;
    const CTRect<float> screen = {0, 0, 800, 600};
    const struct {
        IUIElement* element;
        size_t rectangles;
    } CASES[] = {{label.Get(), 0}, {button.Get(), 1}};
    for (const auto& test : CASES) {
        ReadTree(node, [&](IDataTree* tree) { test.element->SerializeTree(tree); });
        test.element->Reposition(&screen);
        // A new visitor for each control, so the button's count does not include what the static
        // drew.
        CRecordingVisitor visitor;
        test.element->Visit(&visitor);
        EXPECT_EQ(visitor.vRects.size(), test.rectangles);
    }
}

}  // namespace
