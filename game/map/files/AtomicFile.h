#pragma once
// Files written whole or not at all: the bytes go to a temporary file in the
// target's own folder, which replaces the target only once the writer says
// it is complete. A reader never sees half a file, and a failed write leaves
// the earlier file of that name as it was. The generator writes its maps,
// seeds, scripts and minimap pictures this way.

#include <functional>
#include <string>

#include "kavio/IDataStream.h"

// Writes the file at `path` (backslashes, as CreateFileStream takes it; its
// folders are created when missing) through `write`, which fills the stream
// it is given and answers whether every byte went in. False, with the
// temporary file removed and any earlier file unchanged, when the stream
// cannot be created, `write` answers false or throws, or the rename fails.
// A path below the main storage's root is written only inside the root on
// disk: through a linked folder that leads out, nothing is written, and the
// debugger output says so.
bool WriteFileAtomically(const std::string& path, const std::function<bool(IDataStream*)>& write);
