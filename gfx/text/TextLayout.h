#pragma once
// Laying a wide text out in lines with a font's metrics: wrapped at spaces
// to a width, with paragraphs at line feeds and carriage returns and an
// indent on each paragraph's first line; or in one line without wrapping.
// Both replace the lines given; an empty text gives none.

#include <vector>

#include "gfx/IGFXFont.h"
#include "gfx/text/TextLines.h"

// `length` characters of `text` before its terminator.
void FormatWrapped(const wchar_t* text, int length, const SFontMetrics& metrics, float width, float indent,
                   std::vector<STextLine>& lines);
void FormatSingleLine(const wchar_t* text, int length, const SFontMetrics& metrics,
                      std::vector<STextLine>& lines);
