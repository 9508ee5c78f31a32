// A container's children: their order, ownership and search, the modal child
// handed up, what the container does for all of them, and copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/window/ContainerTestSupport.h"

namespace {

class MultipleWindowChildrenTest : public CWindowFixture {
protected:
    MultipleWindowChildrenTest() {
        AddUIModuleClasses();
        // The list is one static for the whole process, so calls noted by an earlier test would
        // otherwise be compared in this one.
        ChildCalls().clear();
    }

    // A recording child with that element identifier, owned by the test as
    // a screen owns its windows: a container held by ordinary references
    // alone would be kept alive by its children's references to it.
    CRecordingChild* Child(int id) {
        auto* child = new CRecordingChild;
        child->SetID(id);
        // The owner kept here makes the returned raw pointer good for the whole test, even after a
        // container has dropped the child.
        vHeld.emplace_back(child);
        return child;
    }
    CTestContainer* Container(int id) {
        auto* container = new CTestContainer;
        container->nElementID = id;
        vHeld.emplace_back(container);
        return container;
    }

    std::vector<COwnerPtr<IUIElement>> vHeld;
};

// A window that notes each time it is placed, then runs what the test gave
// it to run, once, as a script told of a scroll range might.
class CPlacingWindow : public CSimpleWindow {
public:
    // The order matters: the call is noted first, then the action may change the list or empty
    // this very window, and only then does the base place it. The base call may therefore run on
    // an emptied window, which must still be in memory.
    void Reposition(const CTRect<float>* parent) override {
        // The identifier is read at the moment of the call, so a window emptied before its turn is
        // noted as "-1.Reposition". That is how the cases tell an emptied window from a live one.
        ChildCalls().push_back(std::to_string(nElementID) + ".Reposition");
        // Taken out before it runs, so that an action which places the same window again finds
        // nothing to run and doesn't recurse without end.
        const std::function<void()> action = std::exchange(oOnPlaced, nullptr);
        if (action)
            action();
        CSimpleWindow::Reposition(parent);
    }

    // The tests' actions capture their SPlacedList by reference, so that list must outlive the
    // placing.
    std::function<void()> oOnPlaced;
};

using CPlacingChild = CTUIBridge<IUIElement, CPlacingWindow>;

// A container owned by the test alone and held besides, so that dropping
// the owner empties it but leaves it in memory, and its three children
// (identifiers 1 to 3, front first) owned by its list alone.
struct SPlacedList {
    // Must stand before `container`, whose initializer reads it: members are initialized in the
    // order they are declared.
    COwnerPtr<CTestContainer> owner = new CTestContainer;
    CRefPtr<CTestContainer> container = owner.Get();
    // Plain pointers that hold nothing: once the list lets go of a window, only a walk in progress
    // keeps it in memory.
    CPlacingWindow* children[3] = {};

    // AddChild puts each window at the front, so adding 3, 2, 1 gives the list 1, 2, 3. Window 1,
    // in children[0], is thus the first to be placed.
    SPlacedList() {
        for (int id = 3; id >= 1; --id) {
            auto* child = new CPlacingChild;
            child->SetElementID(id);
            container->AddChild(child);
            children[id - 1] = child;
        }
    }
    IUIElement* Child(int id) { return dynamic_cast<IUIElement*>(children[id - 1]); }
};

// The whole count word: ordinary references, owning ones and the invalid flag together. Comparing
// it whole also shows a change in a part the test did not expect to move.
template <class Bridge>
uint32_t CountOf(Bridge* bridge) {
    return bridge->GetRefCountWord();
}

TEST_F(MultipleWindowChildrenTest, AChildIsOwnedAndHoldsItsParentByAnOrdinaryReference) {
    CTestContainer* container = Container(1);
    // Held by an ordinary reference only: the container becomes its only owner.
    CRefPtr<CRecordingChild> child = new CRecordingChild;
    child->SetID(2);
    // Both words are taken before the link is made. The child's holds just the test's ordinary
    // reference, so any owning reference seen later comes from the container's list.
    const uint32_t containerBefore = CountOf(container);
    const uint32_t childBefore = CountOf(child.Get());

    container->AddChild(child);
    container->AddChild(child);
    EXPECT_EQ(CountOf(child.Get()), childBefore + 2 * REF_OWNING) << "added twice, listed twice";
    EXPECT_EQ(CountOf(container), containerBefore + 1) << "the child's one reference to its parent";
    EXPECT_EQ(child->GetParent(), static_cast<IUIContainer*>(container));
    EXPECT_EQ(ChildOrder(*container), (std::vector<int>{2, 2}));

    // One call takes out both entries and with them both owning references. The test's ordinary
    // reference keeps the emptied child in memory for the checks below.
    container->RemoveChild(child);
    EXPECT_TRUE(ChildOrder(*container).empty()) << "every entry goes";
    // Its last owner went, so the child was emptied, which let go of its parent.
    EXPECT_EQ(CountOf(child.Get()), childBefore | REF_INVALID_FLAG);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(CountOf(container), containerBefore);
}

TEST_F(MultipleWindowChildrenTest, DroppingTheRootReleasesTheWholeTree) {
    auto* root = new CTestContainer;
    auto* inner = new CTestContainer;
    auto* leaf = new CRecordingChild;
    // Each parent owns its child, while the child's reference back up is an ordinary one. A single
    // owner at the root therefore decides the life of the whole chain.
    root->AddChild(inner);
    inner->AddChild(leaf);
    // An ordinary reference keeps the leaf's memory readable after the tree has gone, but does not
    // stop it from being emptied.
    CRefPtr<IUIElement> watchLeaf = leaf;
    { COwnerPtr<IUIElement> owner = root; }
    EXPECT_EQ(leaf->IsValid(), 0) << "its owner went, so it was emptied";
    EXPECT_EQ(leaf->GetParent(), nullptr);
    EXPECT_EQ(CountOf(leaf), REF_INVALID_FLAG | REF_ORDINARY) << "nothing but the test holds it";
}

TEST_F(MultipleWindowChildrenTest, ChildrenComeToTheFrontAndGoToTheBack) {
    CTestContainer* container = Container(1);
    CRecordingChild* a = Child(10);
    CRecordingChild* b = Child(20);
    CRecordingChild* c = Child(30);
    for (IUIElement* child :
         {static_cast<IUIElement*>(a), static_cast<IUIElement*>(b), static_cast<IUIElement*>(c)})
        container->AddChild(child);
    EXPECT_EQ(ChildOrder(*container), (std::vector<int>{30, 20, 10})) << "each added at the front";
    container->BringToFront(a);
    EXPECT_EQ(ChildOrder(*container), (std::vector<int>{10, 30, 20}));
    container->SendToBack(c);
    EXPECT_EQ(ChildOrder(*container), (std::vector<int>{10, 20, 30}));
    CRecordingChild* stranger = Child(40);
    container->BringToFront(stranger);
    container->SendToBack(stranger);
    EXPECT_EQ(ChildOrder(*container), (std::vector<int>{10, 20, 30})) << "a window not in the list stays out";
    // Three children have indices 0 to 2. ChildOrder relies on the null past the end to stop its
    // loop.
    EXPECT_EQ(container->GetChildByIndex(3), nullptr);
    EXPECT_EQ(container->GetChildByIndex(-1), nullptr);
}

TEST_F(MultipleWindowChildrenTest, ADirectChildIsFoundBeforeAGrandchild) {
    CTestContainer* container = Container(1);
    CTestContainer* earlier = Container(2);
    CRecordingChild* grandchild = Child(7);
    CRecordingChild* deeper = Child(8);
    CRecordingChild* direct = Child(7);
    earlier->AddChild(deeper);
    earlier->AddChild(grandchild);
    container->AddChild(direct);
    // Added last, so it stands in front of the direct child. A search that went down into each
    // child in turn would meet the grandchild 7 first; the direct one must still win.
    container->AddChild(earlier);
    ASSERT_EQ(ChildOrder(*container), (std::vector<int>{2, 7}));
    EXPECT_EQ(container->GetChild(7), static_cast<IUIElement*>(direct));
    EXPECT_EQ(container->GetChild(8), static_cast<IUIElement*>(deeper));
    EXPECT_EQ(container->GetChild(9), nullptr);
}

TEST_F(MultipleWindowChildrenTest, TheFirstModalChildContainerHandsItsModalityUp) {
    CTestContainer* container = Container(1);
    CTestContainer* plain = Container(2);
    CTestContainer* modal = Container(3);
    CTestContainer* laterModal = Container(4);
    modal->bModalFlag = true;
    laterModal->bModalFlag = true;
    CRecordingChild* modalWindow = Child(5);
    // Stands first in the list and answers that it is modal, but it is no container, so its
    // modality must not be taken.
    modalWindow->bModal = true;
    // Pushed in directly, as a screen file's reader does, without parents.
    for (IUIElement* child : std::initializer_list<IUIElement*>{modalWindow, plain, modal, laterModal})
        container->vChildren.emplace_back(child);

    // Links the children to the container, takes the modal flag from window 3 and moves that
    // window to the front: 5, 2, 3, 4 becomes 3, 5, 2, 4.
    container->InitScript();
    EXPECT_TRUE(container->bModalFlag);
    EXPECT_FALSE(modal->bModalFlag);
    EXPECT_TRUE(laterModal->bModalFlag) << "only the first";
    EXPECT_EQ(ChildOrder(*container), (std::vector<int>{3, 5, 2, 4}));
    for (int i = 0; IUIElement* child = container->GetChildByIndex(i); ++i)
        EXPECT_EQ(child->GetParent(), static_cast<IUIContainer*>(container));
}

TEST_F(MultipleWindowChildrenTest, FocusGoesUpTheTreeAndComesDownWhenLost) {
    CRefPtr<CRecordingUIContainer> top = new CRecordingUIContainer;
    CTestContainer* container = Container(1);
    CRecordingChild* child = Child(2);
    // Only the upward link is made, which is all that focus needs on its way up.
    container->SetParent(top);
    container->AddChild(child);
    container->SetFocusedChild(nullptr);
    EXPECT_EQ(top->pFocused, nullptr) << "null is ignored";
    // The child tells its parent, which remembers the child and then reports itself, not the
    // child, to its own parent.
    child->SetFocus(true);
    EXPECT_EQ(container->pFocusedChild.Get(), static_cast<IUIElement*>(child));
    EXPECT_EQ(top->pFocused, static_cast<IUIElement*>(container));
    // Drops the "2.SetFocus(true)" noted above, so that only the call coming down is compared.
    ChildCalls().clear();
    container->SetFocus(false);
    EXPECT_EQ(ChildCalls(), (std::vector<std::string>{"2.SetFocus(false)"}));
    EXPECT_EQ(container->pFocusedChild.Get(), static_cast<IUIElement*>(child)) << "the reference is kept";
}

TEST_F(MultipleWindowChildrenTest, ChildrenArePlacedInsideTheContainer) {
    CTestContainer* container = Container(1);
    auto* child = new CUIStaticBridge;
    container->AddChild(child);
    const CVec2 position = {10, 20};
    const CVec2 size = {100, 50};
    container->SetPlacement(&position, &size);
    child->SetPlacement(&position, &size);
    const CTRect<float> screen = {0, 0, 800, 600};
    // Placing the container places its children as well. The child's position counts from the
    // container's corner: 10 + 10 = 20 across and 20 + 20 = 40 down, and its size of 100 by 50
    // puts the far corner at 120, 90.
    container->Reposition(&screen);
    CTRect<float> placed = {};
    child->GetPlacement(nullptr, nullptr, &placed);
    EXPECT_FLOAT_EQ(placed.x1, 20);
    EXPECT_FLOAT_EQ(placed.y1, 40);
    EXPECT_FLOAT_EQ(placed.x2, 120);
    EXPECT_FLOAT_EQ(placed.y2, 90);
}

// Placing a child may change the list being placed; the placing goes on
// over the list as it was when it began, each window once. A window taken
// out meanwhile (the one being placed too) stays in memory until the walk
// is done, emptied when the list held its only owner.
TEST_F(MultipleWindowChildrenTest, PlacingWalksTheListAsItWasWhenPlacingBegan) {
    const CTRect<float> screen = {0, 0, 800, 600};
    const struct {
        const char* name;
        std::function<void(SPlacedList&)> arrange;
        std::vector<std::string> placed;
    } CASES[] = {
        {"nothing changes", [](SPlacedList&) {}, {"1.Reposition", "2.Reposition", "3.Reposition"}},
        {"a later window taken out",
         [](SPlacedList& list) {
             // Runs while window 1 is being placed. Window 3 loses its only owner and is emptied,
             // yet the walk still reaches it, now with identifier -1.
             list.children[0]->oOnPlaced = [&list] { list.container->RemoveChild(list.Child(3)); };
         },
         {"1.Reposition", "2.Reposition", "-1.Reposition"}},
        {"the window being placed taken out",
         [](SPlacedList& list) {
             // Window 1 was noted before its action ran, so it still shows its own identifier
             // although it is emptied in the middle of its placing.
             list.children[0]->oOnPlaced = [&list] { list.container->RemoveChild(list.Child(1)); };
         },
         {"1.Reposition", "2.Reposition", "3.Reposition"}},
        {"a window added",
         [](SPlacedList& list) {
             // The new window goes to the front of the list, but the walk has already begun, so no
             // "4.Reposition" is expected.
             list.children[0]->oOnPlaced = [&list] {
                 auto* added = new CPlacingChild;
                 added->SetElementID(4);
                 list.container->AddChild(added);
             };
         },
         {"1.Reposition", "2.Reposition", "3.Reposition"}},
        {"the list turned round",
         [](SPlacedList& list) {
             // The list goes from 1, 2, 3 to 3, 1, 2 and then to 3, 2, 1. A walk by index over the
             // changed list would place 1, 2 and 1 again and miss 3.
             list.children[0]->oOnPlaced = [&list] {
                 list.container->BringToFront(list.Child(3));
                 list.container->SendToBack(list.Child(1));
             };
         },
         {"1.Reposition", "2.Reposition", "3.Reposition"}},
        {"the list emptied",
         [](SPlacedList& list) {
             list.children[0]->oOnPlaced = [&list] { list.container->RemoveAllChildren(); };
         },
         {"1.Reposition", "-1.Reposition", "-1.Reposition"}},
        {"the container emptied by its owner's going",
         [](SPlacedList& list) { list.children[0]->oOnPlaced = [&list] { list.owner = nullptr; }; },
         {"1.Reposition", "-1.Reposition", "-1.Reposition"}},
        {"the container freed by its owner's going",
         [](SPlacedList& list) {
             // With this reference dropped, the owner is the test's only hold, so the container
             // loses it in the middle of its own Reposition.
             list.container = nullptr;
             list.children[0]->oOnPlaced = [&list] { list.owner = nullptr; };
         },
         {"1.Reposition", "-1.Reposition", "-1.Reposition"}},
        // The change comes while the container is placed twice over: both
        // placings go on over the list as each found it.
        {"a later window taken out while placed again",
         [&screen](SPlacedList& list) {
             // The outer walk notes 1, and the inner one notes 1 again, its action already used
             // up, then 2. Window 2's action empties 3, so the inner walk ends with -1. The outer
             // walk then goes on with 2 and -1, six calls in all.
             list.children[0]->oOnPlaced = [&list, &screen] { list.container->Reposition(&screen); };
             list.children[1]->oOnPlaced = [&list] { list.container->RemoveChild(list.Child(3)); };
         },
         {"1.Reposition", "1.Reposition", "2.Reposition", "-1.Reposition", "2.Reposition", "-1.Reposition"}},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.name);
        SPlacedList list;
        // Taken before `arrange`, which may clear list.container.
        IUIElement* const placed = list.container.Get();
        test.arrange(list);
        // Cleared after the arranging, so that only calls made by the placing itself are compared.
        ChildCalls().clear();
        placed->Reposition(&screen);
        EXPECT_EQ(ChildCalls(), test.placed);
    }
}

TEST_F(MultipleWindowChildrenTest, ChildrenAreClippedWithTheContainerAndDrawnBackToFront) {
    CTestContainer* container = Container(1);
    container->AddChild(Child(10));
    container->AddChild(Child(20));
    const CTRect<float> bound = {1, 2, 3, 4};
    container->SetBoundRect(&bound);
    CRecordingVisitor visitor;
    // Visiting runs from the back of the list, so the front child is drawn last, over the others.
    container->Visit(&visitor);
    EXPECT_EQ(ChildCalls(),
              (std::vector<std::string>{"20.SetBoundRect", "10.SetBoundRect", "10.Visit", "20.Visit"}));

    for (int hidden : {CSimpleWindow::VISIBLE_HIDDEN, CSimpleWindow::VISIBLE_PARKED}) {
        ChildCalls().clear();
        container->nVisibleFlag = hidden;
        container->Visit(&visitor);
        EXPECT_TRUE(ChildCalls().empty()) << hidden;
    }
}

TEST_F(MultipleWindowChildrenTest, ACopyHoldsACopyOfEveryChildThatCopiesItself) {
    CTestContainer* source = Container(1);
    source->bAnimation = true;
    source->nAnimTime = 300;
    source->oMinPos = {-50, 0};
    source->sScript = "dialog";
    source->fMouseWheelMul = 2;
    auto* label = new CUIStaticBridge;
    label->SetElementID(2);
    const CVec2 labelPosition = {3, 4};
    label->SetPlacement(&labelPosition, nullptr);
    auto* button = new CUIButtonBridge;
    button->SetElementID(3);
    auto* inner = new CUIDialogBridge;
    inner->SetElementID(4);
    auto* innerLabel = new CUIStaticBridge;
    innerLabel->SetElementID(5);
    inner->AddChild(innerLabel);
    source->AddChild(label);
    source->AddChild(button);
    source->AddChild(inner);

    CTestContainer& target = *Container(6);
    // Must be gone after the copy: the target's own children are replaced, not added to. The
    // fixture still owns this one.
    target.AddChild(Child(99));
    source->CopyWindow(&target);
    // The source lists 4, 3, 2; without the button the copies keep that order.
    EXPECT_EQ(ChildOrder(target), (std::vector<int>{4, 2})) << "the button does not copy itself";
    EXPECT_TRUE(target.bAnimation);
    EXPECT_EQ(target.nAnimTime, 300u);
    EXPECT_FLOAT_EQ(target.oMinPos.x, -50);
    EXPECT_EQ(target.sScript, "dialog");
    EXPECT_FLOAT_EQ(target.fMouseWheelMul, 2);
    IUIElement* copiedLabel = target.GetChild(2);
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_NE(copiedLabel, static_cast<IUIElement*>(label));
    CVec2 copiedPosition = {};
    copiedLabel->GetPlacement(&copiedPosition, nullptr, nullptr);
    EXPECT_FLOAT_EQ(copiedPosition.y, 4);
    EXPECT_EQ(copiedLabel->GetParent(), static_cast<IUIContainer*>(&target));
    IUIElement* copiedInnerLabel = target.GetChild(5);
    ASSERT_NE(copiedInnerLabel, nullptr);
    EXPECT_NE(copiedInnerLabel, static_cast<IUIElement*>(innerLabel));
    // The copied inner label must belong to the copied dialog, not to the original one it was
    // copied from.
    EXPECT_EQ(copiedInnerLabel->GetParent(), static_cast<IUIContainer*>(target.GetChild(4)));

    // Here the window makes the new object itself, where CopyWindow fills one already made. The
    // copy must be of the same class and hold its own linked copy of the label.
    COwnerPtr<IUIElement> duplicate = static_cast<IUIElement*>(inner)->Duplicate();
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(GetCommonClassID(duplicate), CLASS_ID_UI_DIALOG);
    auto* copiedDialog = dynamic_cast<IUIContainer*>(duplicate.Get());
    ASSERT_NE(copiedDialog->GetChild(5), nullptr);
    EXPECT_EQ(copiedDialog->GetChild(5)->GetParent(), copiedDialog);
}

}  // namespace
