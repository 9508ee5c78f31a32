/*
 * Turns a modal question box's kind into button labels and its presses into a stored result. The
 * kind set through SetType decides both: which labels the buttons get, and how ProcessMessage
 * reads a later press. Showing the box makes the parent modal, and a press sends the parent a
 * notice before the result is stored. Methods that use a child look it up first, so a child
 * missing from the screen file is skipped.
 */
#include "ui/controls/UIMessageBox.h"

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr const wchar_t* LABEL_OK = L"OK";
constexpr const wchar_t* LABEL_CANCEL = L"Cancel";
constexpr const wchar_t* LABEL_YES = L"Yes";
constexpr const wchar_t* LABEL_NO = L"No";

// Labels state 0 of the button and leaves other states as they are. A null button is one the
// lookup did not find.
void Label(CUIButton* button, const wchar_t* label) {
    if (button != nullptr)
        button->SetStateText(0, label);
}

}  // namespace

int CUIMessageBox::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    if (tree->IsReading())
        FindChildren();
    return 0;
}

int CUIMessageBox::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    if (saver->IsReading()) {
        // Pointers found before the read must not outlive it, since they hold no references.
        pButton1 = nullptr;
        pButton2 = nullptr;
        pText = nullptr;
    }
    return 0;
}

void CUIMessageBox::SetStateText(int state, const wchar_t* text) {
    FindChildren();
    if (pText != nullptr)
        pText->SetStateText(state, text);
}

void CUIMessageBox::ShowWindow(int visibleFlag) {
    if (visibleFlag == 1) {
        if (IUIContainer* parent = GetParent())
            parent->SetModal(true);
    }
    CMultipleWindow::ShowWindow(visibleFlag);
}

int CUIMessageBox::ProcessMessage(SUIMessage* message) {
    if (message == nullptr || message->code != UI_NOTIFY_PUSHED)
        return CMultipleWindow::ProcessMessage(message);
    const int32_t pressed = message->param1;
    SUIMessage notice = {UI_NOTIFY_MESSAGE_BOX_PRESSED, pressed, message->param2};
    // The owner may let the box go when told, which empties it: the result
    // comes from the kind the press was made in, and the box stays until it
    // is stored.
    const int result = ResultOfPress(pressed);
    // Both the box and its parent are held across the call, because the handler may drop the last
    // other reference to either.
    const CRefPtr<IUIContainer> self = GetContainer();
    if (IUIContainer* parent = GetParent())
        CRefPtr<IUIContainer>(parent)->ProcessMessage(&notice);
    // Stored after the parent has answered, so GetResult called inside the parent's handler still
    // gives the earlier result.
    nResult = result;
    return 1;
}

// With two buttons, a press of anything but button 1 counts as the second answer: in TYPE_YES_NO,
// child 1 gives RESULT_YES, and children 2 and 3 both give RESULT_NO. An unknown kind keeps the
// result already stored.
int CUIMessageBox::ResultOfPress(int pressed) const {
    switch (nType) {
        case TYPE_OK:
            return RESULT_OK;
        case TYPE_OK_CANCEL:
            return pressed == BUTTON_1_ID ? RESULT_OK : RESULT_CANCEL;
        case TYPE_YES_NO:
            return pressed == BUTTON_1_ID ? RESULT_YES : RESULT_NO;
        default:
            return nResult;
    }
}

void CUIMessageBox::SetType(int type) {
    nType = type;
    FindChildren();
    switch (type) {
        // Button 2 is not touched for this kind and keeps whatever label it had.
        case TYPE_OK:
            Label(pButton1, LABEL_OK);
            break;
        case TYPE_OK_CANCEL:
            Label(pButton1, LABEL_OK);
            Label(pButton2, LABEL_CANCEL);
            break;
        case TYPE_YES_NO:
            Label(pButton1, LABEL_YES);
            Label(pButton2, LABEL_NO);
            break;
        default:
            break;
    }
}

void CUIMessageBox::FindChildren() {
    pButton1 = dynamic_cast<CUIButton*>(GetChild(BUTTON_1_ID));
    pButton2 = dynamic_cast<CUIButton*>(GetChild(BUTTON_2_ID));
    pText = dynamic_cast<CUIStatic*>(GetChild(TEXT_ID));
}
