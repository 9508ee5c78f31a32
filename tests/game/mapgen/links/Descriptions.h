#pragma once
// Stripe description files for the tests of joining roads and rivers.

#include <string>

#include "game/map/stripes/VectorStripeObjectDesc.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/TreeTestSupport.h"

// Writes the description `name` ("roads\\dirt") with the bottom layer's
// width factor `relWidth` into the storage.
inline void WriteDescription(const CMainStorageFolder& folder, std::string name, float relWidth) {
    SVectorStripeObjectDesc description;
    description.Bottom.RelWidth = relWidth;
    description.Bottom.Texture = name;
    const std::string text = WriteTree(
        [&](IDataTree* tree) { SerializeTreeRecordAlt(tree, VSO_DESCRIPTION_ELEMENT, description); });
    for (char& c : name) {
        if (c == '\\')
            c = '/';
    }
    folder.Write("data/" + name + ".xml", text);
}
