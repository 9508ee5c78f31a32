#include "ui/window/ContainerCast.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "ui/IUIContainer.h"

namespace {

struct SKnownClass {
    const std::type_info* type;
    bool container;
};

}  // namespace

// A class is a container or not for all its objects, so only containers
// still pay for the cast itself. Each thread keeps its own short list: the
// module has a few dozen window classes.
IUIContainer* AsContainer(IUIElement* element) {
    if (element == nullptr)
        return nullptr;
    thread_local std::vector<SKnownClass> known;
    const std::type_info* type = &typeid(*element);
    auto found = std::find_if(known.begin(), known.end(),
                              [type](const SKnownClass& each) { return each.type == type; });
    if (found == known.end()) {
        known.push_back({type, dynamic_cast<IUIContainer*>(element) != nullptr});
        found = known.end() - 1;
    }
    return found->container ? dynamic_cast<IUIContainer*>(element) : nullptr;
}
