#pragma once
// A list of strings in the text form of serialisation: a container whose
// numbered elements each hold one string as their text. Readers of the demo
// settings and of other short lists share it.

#include <string>
#include <vector>

class IDataTree;

// Exchanges the list with the container `name` of the tree, in the tree's
// direction. Reading resizes the list to the container's element count; an
// element that cannot be entered reads as an empty string. An absent
// container changes nothing.
void SerializeTreeStringVector(IDataTree* tree, const char* name, std::vector<std::string>& strings);
