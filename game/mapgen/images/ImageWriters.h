#pragma once
// The minimap pictures written as files below the main data storage: one TGA
// file, or three DDS files of one picture at three qualities. Names come from
// map and mission data, so a name that would leave the storage's folder is
// refused. Every file is written whole or not at all (WriteFileAtomically):
// a failed write leaves any earlier file of that name as it was.
//
// A name that starts with the main storage's root (as the generator's output
// names do) keeps it; any other name is taken below the root. Names with a
// drive letter, other absolute names and names with a ".." component are
// refused. The part below the root is lower-cased; the root keeps its case,
// since on a case-sensitive disk another case is another folder.

#include <string>

#include "outside/image/IImage.h"

// Writes "<name>.tga". False without the image module or the main storage,
// for a refused name, or when the file could not be written whole.
bool SaveImageTGA(IImage* image, const std::string& name);

// Writes "<name>_c.dds", "<name>_l.dds" and "<name>_h.dds" in that order,
// each from the picture converted with its code (the image module's texture
// formats). Stops with false at the first file that cannot be made; true
// when all three were written.
bool SaveImageDDS(IImage* image, const std::string& name, int codeC, int codeL, int codeH);
