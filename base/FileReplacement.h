#pragma once
// Replacing a file the player keeps (a saved game, the configuration, a
// replay) so that a complete file lies in its folder at every moment: the
// new bytes go to "<name>.tmp" first, the old file steps aside as
// "<name>.old" and goes only once the new one stands in its place. A disk
// that fills up or a write that fails part way leaves the old file as it was.

#include <string>

class IDataStorage;
class IDataStream;

// Writes the whole of `bytes` (from its start) as the file `name` of
// `folder`; false, with the old file as it was and no temporary file left,
// on any failure.
bool ReplaceFileWhole(IDataStorage* folder, const std::string& name, IDataStream* bytes);
