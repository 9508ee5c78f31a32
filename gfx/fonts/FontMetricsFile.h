#pragma once
// Reading a font's metrics file. Metrics files come with mods, so the reader
// trusts nothing: every string and table is bounded by the chunks the file
// really holds, and a missing fixed chunk reads as zeros.

#include "gfx/IGFXFont.h"

class IDataStream;
class IStructureSaver;

// The metrics record at the top level of a reading saver; an absent record
// reads as empty metrics.
void ReadFontMetrics(IStructureSaver* saver, SFontMetrics* metrics);
// The same from a whole stream; false when no saver can read it.
bool ReadFontMetrics(IDataStream* stream, SFontMetrics* metrics);
