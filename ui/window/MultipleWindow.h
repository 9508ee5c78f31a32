#pragma once
// A window with children: dialogs, panels, lists, screens and every other
// control that groups windows derive from it. The children are kept front
// first: the front child is hit-tested first and drawn last. Pointer input
// goes to the child under the point (or to the modal child), keys to the
// focused child, and messages are queued and then executed as commands on a
// child named by its element identifier, passed up, or offered to the
// children. An animated container slides between "MinPos" and "MaxPos" when
// it is shown and hidden.
//
// Children are owned (one owning reference each) and hold their parent by an
// ordinary reference; the hover, pressed, alternate-pressed and focused
// children are ordinary references, so no cycle keeps a tree alive.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/LuaScript.h"
#include "ui/window/ChildWalk.h"
#include "ui/window/CutWindows.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SimpleWindow.h"

class CMultipleWindow : public CSimpleWindow {
public:
    // Chunks of the saved form. The script's name is a second CHUNK_SCRIPT
    // after CHUNK_MOUSE_WHEEL_MUL, found by the saver's forward search.
    static constexpr uint8_t CHUNK_WINDOW = 0;
    static constexpr uint8_t CHUNK_CHILDREN = 1;
    static constexpr uint8_t CHUNK_ANIMATION = 2;
    static constexpr uint8_t CHUNK_ANIMATING = 3;
    static constexpr uint8_t CHUNK_SHOW_START = 4;
    static constexpr uint8_t CHUNK_HIDE_START = 5;
    static constexpr uint8_t CHUNK_ANIM_TIME = 6;
    static constexpr uint8_t CHUNK_MIN_POS = 7;
    static constexpr uint8_t CHUNK_MAX_POS = 8;
    static constexpr uint8_t CHUNK_BASE_POS = 9;
    static constexpr uint8_t CHUNK_PENDING_VISIBLE = 10;
    static constexpr uint8_t CHUNK_MODAL_FLAG = 11;
    static constexpr uint8_t CHUNK_MOUSE_WHEEL_MUL = 12;
    static constexpr uint8_t CHUNK_SCRIPT = 1;
    // The values the script keeps, written only when it has "LuaSave".
    static constexpr uint8_t CHUNK_SCRIPT_VALUES = 20;
    // Inside CHUNK_CHILDREN, one per child in list order.
    static constexpr uint8_t CHUNK_CHILD = 1;

    // Flags of a message code that the children are not offered.
    static constexpr int32_t MESSAGE_TO_PARENT = 0x10000000;
    static constexpr int32_t MESSAGE_FROM_CHILD = 0x20000000;

    // Commands to the child whose element identifier is the first parameter;
    // the second is the command's value.
    static constexpr int32_t COMMAND_SET_STATE = 0x10000;
    static constexpr int32_t COMMAND_NEXT_STATE = 0x10001;
    static constexpr int32_t COMMAND_SET_STATE_QUIETLY = 0x10002;
    static constexpr int32_t COMMAND_SHOW = 0x10010;
    static constexpr int32_t COMMAND_ENABLE = 0x10020;
    static constexpr int32_t COMMAND_SET_MODAL = 0x10030;
    static constexpr int32_t COMMAND_BLINK = 0x10050;
    static constexpr int32_t COMMAND_HIDE = 0x10060;
    static constexpr int32_t COMMAND_SHOW_NORMAL = 0x10070;
    static constexpr int32_t COMMAND_END_MODAL = 0x10080;
    static constexpr int32_t COMMAND_BEGIN_MODAL = 0x10090;
    static constexpr int32_t COMMAND_ACTIVATE = 0x10100;
    static constexpr int32_t COMMAND_DEACTIVATE = 0x10110;

    // Where a child that loses the pointer is told the pointer went.
    static constexpr CVec2 OFF_SCREEN = {-1, -1};

    CMultipleWindow() = default;
    CMultipleWindow& operator=(CMultipleWindow&&) = default;

    // The window's keys, then "Children" (each made by its class
    // identifier), the modal and slide settings and "Script".
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CMultipleWindow() override = default;
    // A slide's step; otherwise every child's. True while sliding.
    bool Update(const unsigned* time) override;
    void Reposition(const CTRect<float>* parent) override;
    // Of the first visible child under the point, else the window's own;
    // null while hidden.
    IText* GetToolTip(const CVec2* point, CTRect<float>* rect) override;
    void SetBoundRect(const CTRect<float>* rect) override;
    // The window, then its children from the back to the front.
    void Visit(IUIVisitor* visitor) override;
    bool OnMouseOver(const CVec2* point) override;
    bool OnMouseMove(const CVec2* point, int buttons) override;
    bool OnButtonDown(const CVec2* point, int buttons) override;
    bool OnButtonUp(const CVec2* point, int buttons) override;
    bool OnRightButtonDown(const CVec2* point, int buttons) override;
    bool OnRightButtonUp(const CVec2* point, int buttons) override;
    bool OnMouseWheel(const CVec2* point, int buttons, float delta) override;
    bool OnKey(int character, int key, bool down, int flags) override;
    bool IsModal() override;
    void SetFocus(bool focus) override;
    void ShowWindow(int visibleFlag) override;
    // Queues the message and handles the queue, at most
    // MAX_MESSAGES_PER_PASS messages of it; 1 when anything handled in this
    // call counted as handled. A call made while a message is handled only
    // queues, and answers 0.
    int ProcessMessage(SUIMessage* message) override;
    IUIElement* Pick(const CVec2* point, int depth) override;

    // Null is ignored; otherwise the child is focused here and this
    // container in its parent.
    virtual void SetFocusedChild(IUIElement* child);
    // At the front of the list, with this container as its parent.
    virtual void AddChild(IUIElement* child);
    // Every entry of the child.
    virtual void RemoveChild(IUIElement* child);
    virtual void RemoveAllChildren();
    // A direct child with that element identifier before any deeper one.
    virtual IUIElement* GetChild(int id);
    // A child not in the list stays out of it.
    virtual void BringToFront(IUIElement* child);
    virtual void SendToBack(IUIElement* child);

    // The most messages one pass over the queue handles: a script that
    // queues a message for each one it is given would keep a pass going for
    // ever. What a pass leaves waits for the next step (or the next call).
    static constexpr size_t MAX_MESSAGES_PER_PASS = 256;

    void SetModal(bool modal);
    // Appends the message to the queue without handling it: the next
    // ProcessMessage call takes it.
    void QueueMessage(const SUIMessage& message);
    // The n-th child, front first; null past the end.
    IUIElement* GetChildByIndex(int index);
    bool IsInsideChildren(const CVec2* point);
    // Run after reading a screen file and after copying: the children get
    // this container as their parent, the first modal child container
    // hands its modality to this one and comes to the front, and the script
    // is loaded anew and told the element identifier.
    void InitScript();
    // The window copy, the container's settings and a duplicate of every
    // child that duplicates itself, in the same order.
    void CopyWindow(CMultipleWindow* target);

protected:
    // Where a root container's message that travels up ends. A root that
    // kept the rule of passing it to its own ProcessMessage would be handed
    // it again without end, so the container drops it, not handled; the
    // screen, which takes the messages that reach the top, replaces this.
    virtual bool PassUpFromRoot(SUIMessage* message);
    // This window as its bridge's container interface; null outside a bridge.
    IUIContainer* GetContainer();
    // The children from the back of the list to the front, so that the
    // front child is drawn last.
    void VisitChildren(IUIVisitor* visitor);
    // One message taken off the queue; true when it counts as handled.
    bool HandleMessage(SUIMessage message);
    // Another pass over what the last pass left, run by the next step.
    virtual void ContinueMessages();
    // Handles the queue's messages, at most MAX_MESSAGES_PER_PASS of them;
    // true when any counted as handled.
    bool RunMessagePass();
    // Whether the window is one of the direct children.
    bool IsInList(IUIElement* child) const;
    // GetChild's search (no container class changes it). With
    // `ownWindowsOnly`, it also tells whether every window the search read
    // was one of this module's, whose changes move CWindowTreeRevision on:
    // it is left alone when so, set false when not.
    IUIElement* LookUpChild(int id, bool* ownWindowsOnly);
    // The direct children as they are now, for checking many windows
    // against them in one step each.
    std::unordered_set<const IUIElement*> ChildSet() const;
    // A window a saved game names in chunk `id` in the place of one of the
    // children (a scroll bar, say), read once the children are: it is taken
    // as narrow(window) answers only when it is one of them, and is never
    // held otherwise. Dropping a window held for a moment could empty it,
    // and one that is an ancestor with no other owner yet would take this
    // window with it. What was held before stays only while a child.
    template <class Held, class Narrow>
    void SerializeChildChunk(IStructureSaver* saver, ChunkID id, Held& held, Narrow narrow) {
        SerializeElementChunk(
            saver, id, held, [&](IUIElement* window) { return IsInList(window) ? narrow(window) : nullptr; });
        if (saver->IsReading() && held && !IsInList(held))
            held = nullptr;
    }

    // Told before every change of vChildren; before it among the members.
    CChildWalks oChildWalks;
    std::vector<COwnerPtr<IUIElement>> vChildren;
    // Windows a saved game put below this one past MAX_WINDOW_DEPTH.
    CCutWindows oCutChildren;
    CRefPtr<IUIElement> pHoverChild;
    CRefPtr<IUIElement> pPressedChild;
    CRefPtr<IUIElement> pAltPressedChild;
    CRefPtr<IUIElement> pFocusedChild;
    std::deque<SUIMessage> vMessageQueue;
    bool bHandlingMessages = false;
    // The last pass stopped at its bound with messages left.
    bool bPassCut = false;
    float fMouseWheelMul = 4.375f;
    std::string sScript;
    // Whether the last load ran the script without error.
    bool bScriptLoaded = false;
    // Every container has a state of its own: scripts share no globals.
    std::unique_ptr<CLuaScript> pScript = std::make_unique<CLuaScript>(0);
    bool bAnimation = false;
    bool bAnimating = false;
    unsigned nShowStart = 0;
    unsigned nHideStart = 0;
    unsigned nAnimTime = 200;
    CVec2 oMinPos = {};
    CVec2 oMaxPos = {};
    CVec2 oBasePos = {};
    int nPendingVisible = 0;
    bool bModalFlag = false;

private:
    // The children at the time of the call, held for its length, so that a
    // child that moves, adds or removes siblings while it is called does
    // not disturb the walk.
    std::vector<CRefPtr<IUIElement>> ChildrenNow() const;
    // The first child in list order that is visible and contains the point.
    IUIElement* ChildUnderPoint(const CVec2* point);
    // The first child in list order that is modal.
    IUIElement* ModalChild();
    // What takes the pointer while the container is modal: the modal child,
    // else the first; null when not modal or without children.
    IUIElement* ModalTarget();
    // What a nested container answers for input it consumed: whether it
    // has a parent.
    bool HasParent();
    // The focused child loses the focus and is let go.
    void DropFocusedChild();
    // The shared half of the two button-down routings; the old focused
    // child loses the focus even when pressed again when `unfocusSame`.
    bool PressChild(const CVec2* point, CRefPtr<IUIElement>& pressed, bool unfocusSame,
                    bool (IUIElement::*press)(const CVec2*, int), int buttons);
    bool ReleasePressedChild(const CVec2* point, CRefPtr<IUIElement>& pressed,
                             bool (IUIElement::*release)(const CVec2*, int), int buttons);
    bool ExecuteCommand(const SUIMessage& message, bool& handled);
    // After the modal flag changes: hover and pressed children let go, the
    // cursor kept to the whole screen.
    void ResetPointer();
    // Every child placed in the window's screen rectangle, in list order.
    void PlaceChildren();
    // The rectangle at (x1, y1) with its size kept; the children follow.
    void MoveTo(float x1, float y1);
    // A new state with the script functions and the script's file run in
    // it; true when the file exists, whether or not it ran.
    bool LoadScript();
    // "LuaInit" with the element identifier, when the script has it.
    void CallScriptInit();
    // "LuaProcessMessage"; when it answers non-zero, the messages it queued
    // join this container's queue and the answer is true.
    bool OfferToScript(const SUIMessage& message);
    void WriteScriptValues(IStructureSaver* saver);
    // Loads the script again, hands it the saved values, then "LuaInit".
    void ReadScriptValues(IStructureSaver* saver);
    void ReadChildren(IDataTree* tree);
    void WriteChildren(IDataTree* tree);
    void ReadChildren(IStructureSaver* saver);
    void WriteChildren(IStructureSaver* saver);
    // Appends a child read from a file, unless the container's count word
    // cannot take the reference to it that each child holds (short of what
    // the program keeps free); false when it is left out.
    bool AppendReadChild(IUIElement* child);
    // Says that a file listed `leftOut` children past that.
    static void ReportChildrenLeftOut(int leftOut);
    // Whether a child read from a saved game, not yet among the children,
    // keeps the windows a tree, no deeper than MAX_WINDOW_DEPTH (a child
    // that would make it deeper is cut).
    bool IsNewChild(IUIElement* child);
};
