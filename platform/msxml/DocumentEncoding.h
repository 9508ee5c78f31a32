#pragma once
// The byte form of a document. The DOM works on UTF-8 text; a document that
// carries a byte-order mark is read as its Unicode form, one that declares
// another encoding in its XML declaration is transcoded, and a document is
// saved back in the encoding its declaration names.

#include <optional>
#include <string>
#include <string_view>

#include "platform/com/Stream.h"

// The value of the encoding pseudo-attribute in the text of an XML declaration
// (what follows "<?xml"), or an empty string.
std::string FindDeclaredEncoding(std::string_view declaration);

// UTF-8 text of the document's bytes (text); nullopt for an encoding that is unknown
// or bytes that are not valid in it.
std::optional<std::string> DecodeDocument(std::string text);

// The UTF-8 text in the given encoding (UTF-8 when empty). Characters the
// encoding lacks become character references. nullopt for an unknown encoding.
std::optional<std::string> EncodeDocument(std::string_view text, const std::string& encoding);

// Writes the bytes to the stream in one write, whose count is 32-bit: bytes
// that do not fit it fail with STG_E_MEDIUMFULL before anything is written.
// E_FAIL when the stream takes fewer bytes than it was given.
HRESULT WriteDocumentBytes(IStream* stream, const void* bytes, size_t size);
