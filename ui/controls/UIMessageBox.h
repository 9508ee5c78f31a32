#pragma once
// The modal question box: a container whose screen file gives it two
// buttons (element identifiers 1 and 2) and a text (3). It labels the
// buttons for the kind of question, makes its parent modal while it shows,
// and turns a press of any child into a result and a message to its parent.
// It neither hides nor closes itself: the owner reacts to the message and
// reads the result. The kind and the result are in neither saved form.
//
// The three child pointers hold no references: the children belong to the
// child list, or to a container inside the box, which may let them go at any
// time, so they are looked up again before every use.

#include <cstdint>

#include "ui/controls/UIButton.h"
#include "ui/controls/UIStatic.h"
#include "ui/window/MultipleWindow.h"

constexpr int CLASS_ID_UI_MESSAGE_BOX = 0x1000110C;

// To the parent when a child of the box was pressed; the sender and the
// parameter are the pressed child's.
constexpr int32_t UI_NOTIFY_MESSAGE_BOX_PRESSED = 0x20010100;

class CUIMessageBox : public CMultipleWindow {
public:
    // The saved form holds the container inside this chunk.
    static constexpr uint8_t CHUNK_CONTAINER = 1;

    static constexpr int BUTTON_1_ID = 1;
    static constexpr int BUTTON_2_ID = 2;
    static constexpr int TEXT_ID = 3;

    // Kinds of question.
    static constexpr int TYPE_OK = 0;
    static constexpr int TYPE_OK_CANCEL = 1;
    static constexpr int TYPE_YES_NO = 2;

    static constexpr int RESULT_OK = 0;
    static constexpr int RESULT_CANCEL = 1;
    static constexpr int RESULT_YES = 2;
    static constexpr int RESULT_NO = 3;

    CUIMessageBox() = default;
    CUIMessageBox& operator=(CUIMessageBox&&) = default;

    // The container's keys; reading then looks the children up.
    int SerializeTree(IDataTree* tree) override;
    // Chunk 1 the container. A saved game reads the children after the box,
    // so their first use looks them up.
    int Serialize(IStructureSaver* saver) override;
    ~CUIMessageBox() override = default;
    // Sets the text of the text child; the box's own states keep theirs.
    void SetStateText(int state, const wchar_t* text) override;
    // Showing with 1 makes the parent modal first; hiding leaves it modal.
    void ShowWindow(int visibleFlag) override;
    // A press of a child: UI_NOTIFY_MESSAGE_BOX_PRESSED to the parent, the
    // result by the kind, and 1. Anything else is the container's.
    int ProcessMessage(SUIMessage* message) override;

    // Stores the kind and labels the buttons for it; an unknown kind is
    // stored and labels nothing.
    void SetType(int type);
    int GetResult() const { return nResult; }

private:
    // Each pointer is the child of its identifier when that child is of
    // the pointer's class, else null.
    void FindChildren();
    // The result a press of the child gives in the box's kind.
    int ResultOfPress(int pressed) const;

    CUIButton* pButton1 = nullptr;
    CUIButton* pButton2 = nullptr;
    CUIStatic* pText = nullptr;
    int nResult = RESULT_OK;
    int nType = TYPE_OK;
};
