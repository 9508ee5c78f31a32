#pragma once
// A VARIANT that writes and reads itself through both serialisers. Options
// keep their values and defaults in it, editor properties theirs.
//
// Binary form, inside the caller's chunk: chunk 1 the type code (2 bytes),
// chunk 2 the value: VT_I2 2 bytes, VT_I4 4, VT_R4 4, VT_R8 8, VT_BOOL 2,
// VT_UI1 1, VT_UI8 its low 4 bytes. A VT_BSTR holds its length in UTF-16
// characters in chunk 3 (4 bytes, signed) and the UTF-16LE characters in
// chunk 2, absent for an empty string. Any other type is carried alone.
//
// XML form, on the current element: the integer attribute "Type", and "Var":
// an integer attribute for VT_I2, VT_I4, VT_BOOL and VT_UI1, a floating-point
// one for VT_R4 and VT_R8, a child element whose text is the string for
// VT_BSTR. Any other type, VT_UI8 too, is carried alone.
//
// A read string ends at its first zero character. Copies and comparisons are
// those of _variant_t; COM failures are thrown as the COM error exception.

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "platform/com/Variant.h"

struct SSerialVariantT : public _variant_t {
    using _variant_t::_variant_t;
    using _variant_t::operator=;
    SSerialVariantT() = default;
    SSerialVariantT(const SSerialVariantT&) = default;
    SSerialVariantT& operator=(const SSerialVariantT&) = default;

    // Reading keeps the value when "Type" names the current type and "Var" is
    // missing; a new type starts from a zero value. Returns 0.
    virtual int SerializeTree(IDataTree* tree);
    // Reading replaces the whole value; missing chunks read as zeros. Returns 0.
    virtual int Serialize(IStructureSaver* saver);

    virtual ~SSerialVariantT() = default;

private:
    // Chunks of the binary form.
    static constexpr ChunkID CHUNK_TYPE = 1;
    static constexpr ChunkID CHUNK_VALUE = 2;
    static constexpr ChunkID CHUNK_LENGTH = 3;  // of a string, in characters
};
