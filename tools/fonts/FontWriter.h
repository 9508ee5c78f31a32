#pragma once
// Font metrics files of our own, written through the structure saver in the
// layout the graphics module's font loader reads: for the tests, the fuzz
// seeds and the font maker.

#include <cstdint>
#include <vector>

#include "gfx/IGFXFont.h"
#include "kavio/IStructureSaver.h"

// Writes the metrics at the top level of a writing saver. Characters and
// kerning pairs go in ascending order of their keys, so that one font always
// gives the same bytes.
void WriteFontMetrics(IStructureSaver* saver, const SFontMetrics& metrics);
// The whole file, written through Kavio's structure saver.
std::vector<uint8_t> FontMetricsBytes(const SFontMetrics& metrics);
