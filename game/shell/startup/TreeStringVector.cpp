#include "game/shell/startup/TreeStringVector.h"

#include <algorithm>

#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"

void SerializeTreeStringVector(IDataTree* tree, const char* name, std::vector<std::string>& strings) {
    if (!tree->StartContainerChunk(name))
        return;
    if (tree->IsReading())
        strings.assign(static_cast<size_t>(std::max(tree->CountContainerElements(name), 0)), std::string());
    for (size_t i = 0; i < strings.size(); ++i) {
        // An element that is not there must not read the container's own
        // text in its place.
        if (!tree->StartContainerElement(static_cast<int>(i)))
            continue;
        // The element's own text: an empty chunk name.
        SerializeChunk(tree, "", strings[i]);
    }
    tree->FinishContainerChunk();
}
