#include "ui/controls/UIMessageBox.h"

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr const wchar_t* LABEL_OK = L"OK";
constexpr const wchar_t* LABEL_CANCEL = L"Cancel";
constexpr const wchar_t* LABEL_YES = L"Yes";
constexpr const wchar_t* LABEL_NO = L"No";

void Label(CUIButton* button, const wchar_t* label) {
    if (button != nullptr)
        button->SetStateText(0, label);
}

IUIElement* AsElement(CSimpleWindow* window) { return dynamic_cast<IUIElement*>(window); }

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
        pButton1 = nullptr;
        pButton2 = nullptr;
        pText = nullptr;
        bFindChildren = true;
    }
    return 0;
}

void CUIMessageBox::SetStateText(int state, const wchar_t* text) {
    FindChildrenIfPending();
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
    // The owner may let the box go when told; the box stays until its
    // result is stored.
    const CRefPtr<IUIContainer> self = GetContainer();
    if (IUIContainer* parent = GetParent())
        CRefPtr<IUIContainer>(parent)->ProcessMessage(&notice);
    switch (nType) {
        case TYPE_OK:
            nResult = RESULT_OK;
            break;
        case TYPE_OK_CANCEL:
            nResult = pressed == BUTTON_1_ID ? RESULT_OK : RESULT_CANCEL;
            break;
        case TYPE_YES_NO:
            nResult = pressed == BUTTON_1_ID ? RESULT_YES : RESULT_NO;
            break;
        default:
            break;
    }
    return 1;
}

void CUIMessageBox::RemoveChild(IUIElement* child) {
    const SChildElements before = ChildElements();
    CMultipleWindow::RemoveChild(child);
    ForgetRemovedChildren(before);
}

void CUIMessageBox::RemoveAllChildren() {
    const SChildElements before = ChildElements();
    CMultipleWindow::RemoveAllChildren();
    ForgetRemovedChildren(before);
}

void CUIMessageBox::SetType(int type) {
    nType = type;
    FindChildrenIfPending();
    switch (type) {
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
    bFindChildren = false;
    pButton1 = dynamic_cast<CUIButton*>(GetChild(BUTTON_1_ID));
    pButton2 = dynamic_cast<CUIButton*>(GetChild(BUTTON_2_ID));
    pText = dynamic_cast<CUIStatic*>(GetChild(TEXT_ID));
}

void CUIMessageBox::FindChildrenIfPending() {
    if (bFindChildren)
        FindChildren();
}

CUIMessageBox::SChildElements CUIMessageBox::ChildElements() {
    return {AsElement(pButton1), AsElement(pButton2), AsElement(pText)};
}

void CUIMessageBox::ForgetRemovedChildren(const SChildElements& before) {
    // A child may also sit deeper, in a child container that went.
    if (before.button1 != nullptr && GetChild(BUTTON_1_ID) != before.button1)
        pButton1 = nullptr;
    if (before.button2 != nullptr && GetChild(BUTTON_2_ID) != before.button2)
        pButton2 = nullptr;
    if (before.text != nullptr && GetChild(TEXT_ID) != before.text)
        pText = nullptr;
}
