// A container in a screen file: the window's keys, then its children as the
// items of "Children", each naming its class by "ClassTypeID" (or "type")
// and holding the child's own keys, then the container's settings.

#include "base/KavioBinding.h"
#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/ElementLists.h"
#include "ui/window/MultipleWindow.h"
#include "ui/window/RectForms.h"

int CMultipleWindow::SerializeTree(IDataTree* tree) {
    CSimpleWindow::SerializeTree(tree);
    if (tree->StartContainerChunk("Children")) {
        if (tree->IsReading())
            ReadChildren(tree);
        else
            WriteChildren(tree);
        tree->FinishContainerChunk();
    }
    SerializeChunk(tree, "ModalFlag", bModalFlag);
    SerializeChunk(tree, "Animation", bAnimation);
    SerializePair(tree, "MinPos", oMinPos);
    SerializePair(tree, "MaxPos", oMaxPos);
    SerializeChunk(tree, "MouseWheelMul", fMouseWheelMul);
    auto animTime = static_cast<int>(nAnimTime);
    SerializeChunk(tree, "AnimTime", animTime);
    nAnimTime = static_cast<unsigned>(animTime);
    SerializeChunk(tree, "Script", sScript);
    if (tree->IsReading())
        InitScript();
    return 0;
}

void CMultipleWindow::ReadChildren(IDataTree* tree) {
    RemoveAllChildren();
    int leftOut = 0;
    ReadElementTree(tree, tree->CountContainerElements("Children"), [&](IUIElement* child) {
        const bool appended = AppendReadChild(child);
        leftOut += appended ? 0 : 1;
        return appended;
    });
    if (leftOut > 0)
        ReportChildrenLeftOut(leftOut);
}

void CMultipleWindow::WriteChildren(IDataTree* tree) {
    for (size_t i = 0; i < vChildren.size(); ++i)
        WriteElementTree(tree, static_cast<int>(i), vChildren[i]);
}
