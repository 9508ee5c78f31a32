#pragma once
// One option of the option system: its value (the variant itself) and its
// description. Both serialisers carry every field.
//
// Binary form: chunk 1 the value, 2 EditorType, 3 Action, 4 ActionFill,
// 5 Flags, 6 Order, 7 Default, 8 InstantApply (one byte).
// XML form, on the option's element: the attributes "EditorType", "Flags" and
// "Order", the value ("Type", "Var"), the child elements "Action" and
// "ActionFill", the child element "Default" holding a variant, and the
// attribute "InstantApply". A missing field keeps its value.

#include <string>

#include "kavio/serial/SerialVariantT.h"

// EditorType of an option created by a plain set.
constexpr int OPTION_EDITOR_DEFAULT = 4;

struct SOption : public SSerialVariantT {
    int EditorType = OPTION_EDITOR_DEFAULT;
    std::string Action;
    std::string ActionFill;
    int Flags = 0;
    int Order = 0;
    SSerialVariantT Default;
    bool InstantApply = false;

    // Replaces the value only.
    void SetVariant(const VARIANT& value) { static_cast<_variant_t&>(*this) = value; }

    int Serialize(IStructureSaver* saver) override;
    int SerializeTree(IDataTree* tree) override;

private:
    static constexpr ChunkID CHUNK_VALUE = 1;
    static constexpr ChunkID CHUNK_EDITOR_TYPE = 2;
    static constexpr ChunkID CHUNK_ACTION = 3;
    static constexpr ChunkID CHUNK_ACTION_FILL = 4;
    static constexpr ChunkID CHUNK_FLAGS = 5;
    static constexpr ChunkID CHUNK_ORDER = 6;
    static constexpr ChunkID CHUNK_DEFAULT = 7;
    static constexpr ChunkID CHUNK_INSTANT_APPLY = 8;
};
