#pragma once
// The random map generator's entry: a whole map built from a mission's
// template out of prepared map pieces, its pieces' roads and rivers joined,
// the ground between them filled, the chapter's units placed, and written
// under the main storage's folder "maps" with its seed, script and minimap
// pictures. Scenario tracking calls it to make, or make again, a random
// mission's map.

#include <string>

class IProgressHook;
struct SMissionStats;

// What a call decided, for a caller that keeps it.
struct SRandomMapChoice {
    std::string TemplateName;
    std::string GraphName;
    std::string ContextName;
    std::string SettingName;
    int Angle = 0;
};

// Builds the map of `mission` (its TemplateMap, FinalMap, SettingName and
// MapImage; its objectives' PosOnMap are written) with the chapter units of
// `level` of the context `context`. A graph index outside the template's
// Graphs is chosen by weight, an angle outside 0 to 3 at random; a quarter
// turn swaps the sides of a map that is not square. Every draw comes from
// the random generator (singleton -3), whose state before the first draw
// goes into the seed file, and the C runtime's rand that picks tile variants
// is started from that state, so the same seed rebuilds the same map.
// `packed` writes "<name>.cvm", else "<name>.xml"; `ddsFormat` non-zero
// writes the minimap pictures as DDS, else TGA. `choice` and `progress` may
// be null. A missing setting or context, or a level the context lacks, is
// no error: the template keeps its fields, the map its pieces' units.
//
// Every file is written whole or not at all, inside the main storage's
// folder: FinalMap and MapImage are names below its root, and one that could
// leave it, by name or through a linked folder, is refused. The seed file is
// written only once the map file is. True only when every stage succeeded,
// the map and the minimap pictures were written and the script was copied
// whole; otherwise the debugger output says why, and nothing the data holds
// makes the call throw.
bool CreateRandomMap(SMissionStats* mission, const std::string& context, int level, int graph, int angle,
                     bool packed, int ddsFormat, SRandomMapChoice* choice, IProgressHook* progress);
