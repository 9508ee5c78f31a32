#pragma once
// XML text nested deeper than any call stack would hold, for the tests of the
// readers and writers that must not recurse.

#include <string>

// `inner` inside `depth` elements of the given name, each directly in the next.
inline std::string NestedElements(const std::string& name, int depth, const std::string& inner) {
    std::string text;
    text.reserve(static_cast<size_t>(depth) * (2 * name.size() + 5) + inner.size());
    for (int i = 0; i < depth; ++i)
        text += "<" + name + ">";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "</" + name + ">";
    return text;
}
