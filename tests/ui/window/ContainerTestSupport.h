#pragma once
// Containers and children for the container tests: a container whose fields
// a test may read and set, a child that notes every call that reaches it and
// answers as the test says, and the interface module's own classes in the
// common factory, so that children are made by class identifier.

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/bridges/BasicBridges.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/window/MultipleWindow.h"

DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

// The module's classes in the common factory, once per process. The fakes
// come back over the module's own mask, so that the windows' tests keep
// their fake resources whichever fixture ran first.
inline void AddUIModuleClasses() {
    static const bool added = [] {
        GetKavioBinding().pSLS->AddFactory(GetModuleDescriptor()->Factory);
        GetKavioBinding().pSLS->AddFactory(UIFakeClasses());
        return true;
    }();
    (void)added;
}

class CExposedContainer : public CMultipleWindow {
public:
    using CMultipleWindow::bActiveFlag;
    using CMultipleWindow::bAnimating;
    using CMultipleWindow::bAnimation;
    using CMultipleWindow::bModalFlag;
    using CMultipleWindow::fMouseWheelMul;
    using CMultipleWindow::nAnimTime;
    using CMultipleWindow::nElementID;
    using CMultipleWindow::nHideStart;
    using CMultipleWindow::nPendingVisible;
    using CMultipleWindow::nShowStart;
    using CMultipleWindow::nVisibleFlag;
    using CMultipleWindow::oBasePos;
    using CMultipleWindow::oMaxPos;
    using CMultipleWindow::oMinPos;
    using CMultipleWindow::oScreenRect;
    using CMultipleWindow::oWindowPos;
    using CMultipleWindow::oWindowSize;
    using CMultipleWindow::pAltPressedChild;
    using CMultipleWindow::pFocusedChild;
    using CMultipleWindow::pHoverChild;
    using CMultipleWindow::pPressedChild;
    using CMultipleWindow::sScript;
    using CMultipleWindow::vChildren;
};

// The messages in order, each compared field by field.
inline void ExpectMessages(const std::vector<SUIMessage>& actual, const std::vector<SUIMessage>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].code, expected[i].code);
        EXPECT_EQ(actual[i].param1, expected[i].param1);
        EXPECT_EQ(actual[i].param2, expected[i].param2);
    }
}

// The element identifiers of the children, front first.
inline std::vector<int> ChildOrder(CMultipleWindow& container) {
    std::vector<int> ids;
    for (int i = 0; IUIElement* child = container.GetChildByIndex(i); ++i)
        ids.push_back(child->GetElementID());
    return ids;
}

// A container as other windows see it; made with count 0.
using CTestContainer = CTUIContainerBridge<IUIContainer, CExposedContainer>;

// The calls that reached the recording children, in order, as
// "<element id>.<operation>".
inline std::vector<std::string>& ChildCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// A plain window placed by the test that notes its input and messages and
// answers them with `bAnswer` (`nMessageAnswer` for messages).
class CRecordingWindow : public CSimpleWindow {
public:
    bool OnMouseMove(const CVec2* point, int buttons) override {
        oLastPoint = *point;
        nLastButtons = buttons;
        return Note("OnMouseMove");
    }
    bool OnButtonDown(const CVec2*, int) override { return Note("OnButtonDown"); }
    bool OnButtonUp(const CVec2*, int) override { return Note("OnButtonUp"); }
    bool OnRightButtonDown(const CVec2*, int) override { return Note("OnRightButtonDown"); }
    bool OnRightButtonUp(const CVec2*, int) override { return Note("OnRightButtonUp"); }
    bool OnMouseWheel(const CVec2*, int, float) override { return Note("OnMouseWheel"); }
    bool OnKey(int, int, bool, int) override { return Note("OnKey"); }
    bool OnMouseOver(const CVec2*) override { return Note("OnMouseOver"); }
    void SetFocus(bool focus) override {
        Note(focus ? "SetFocus(true)" : "SetFocus(false)");
        CSimpleWindow::SetFocus(focus);
    }
    int ProcessMessage(SUIMessage* message) override {
        vMessages.push_back(*message);
        Note("ProcessMessage");
        return nMessageAnswer;
    }
    bool IsModal() override { return bModal; }
    void Visit(IUIVisitor*) override { Note("Visit"); }
    bool Update(const unsigned*) override {
        Note("Update");
        return false;
    }
    void SetBoundRect(const CTRect<float>*) override { Note("SetBoundRect"); }

    // Covers `rect` on the parent's screen.
    void Place(const CTRect<float>& rect) { oScreenRect = rect; }
    void SetID(int id) { nElementID = id; }
    void SetActiveFlag(bool active) { bActiveFlag = active; }

    bool bAnswer = true;
    int nMessageAnswer = 0;
    bool bModal = false;
    CVec2 oLastPoint = {};
    int nLastButtons = 0;
    std::vector<SUIMessage> vMessages;

private:
    bool Note(const char* operation) {
        ChildCalls().push_back(std::to_string(nElementID) + "." + operation);
        return bAnswer;
    }
};

using CRecordingChild = CTUIBridge<IUIElement, CRecordingWindow>;
