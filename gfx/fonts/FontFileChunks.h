#pragma once
// The chunks of a font's metrics file, a structure-saver file whose top
// level holds the metrics record. In it: the name, the header (one chunk
// per value), the character table (the n-th code chunk paired with the n-th
// glyph chunk) and the kerning table (the n-th key with the n-th value).

#include "kavio/IStructureSaver.h"

constexpr ChunkID CHUNK_FONT_METRICS = 1;

constexpr ChunkID CHUNK_FONT_NAME = 1;
constexpr ChunkID CHUNK_FONT_HEADER = 2;
constexpr ChunkID CHUNK_FONT_CHARACTERS = 3;
constexpr ChunkID CHUNK_FONT_KERNING = 4;

// In the character and kerning tables.
constexpr ChunkID CHUNK_FONT_ENTRY_KEY = 1;
constexpr ChunkID CHUNK_FONT_ENTRY_VALUE = 2;

// The header's values and a glyph's eight floats are chunks 1 upwards.
constexpr ChunkID CHUNK_FONT_FIRST_FIELD = 1;
