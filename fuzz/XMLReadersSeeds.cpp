// Writes the starting corpus of the XML readers' fuzz target into the folder
// given as the only argument: a constants table as the game keeps it, the
// same kind of table in a legacy 8-bit encoding, and a document written by a
// data tree with nested chunks, values, texts and containers.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "kavio/xml/DataTreeXML.h"
#include "tests/support/TreeTestSupport.h"

namespace {

const char* const CONSTS =
    "<?xml version=\"1.0\"?>\n"
    "<base>\n"
    "  <!-- tuning of the computer players -->\n"
    "  <AI Difficulty=\"2\" Speed=\"1.25\">\n"
    "    <Engineers RepairCostAdjust=\"1.5\"><RepairCostAdjust>9</RepairCostAdjust></Engineers>\n"
    "    <Weather><TimeToFadeOff> 7 </TimeToFadeOff></Weather>\n"
    "  </AI>\n"
    "  <Scene FadeOutTime=\"0x10\" Key=\"0aFF10\">\n"
    "    <Haze Enable=\"0\" Height=\"-0.25e1\"><TopColor A=\"10\" R=\"20\"/></Haze>\n"
    "    <Greeting>  Hello world  </Greeting>\n"
    "    loose text\n"
    "    <!-- inside -->\n"
    "  </Scene>\n"
    "  <Empty/>\n"
    "</base>\n";

// "Танк" and "Пехота" in windows-1251.
const char* const CYRILLIC =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
    "<base>\n"
    "  <Units Name=\"\xD2\xE0\xED\xEA\" Count=\"3\">\n"
    "    <Infantry>\xCF\xE5\xF5\xEE\xF2\xE0</Infantry>\n"
    "  </Units>\n"
    "</base>\n";

void WriteUnit(IDataTree* tree, int index) {
    double health = 0.75 * index;
    tree->DataChunkInt("Type", &index);
    tree->DataChunkDouble("Health", &health);
    if (tree->StartChunk("Position") == 1) {
        int x = 10 * index, y = -index;
        tree->DataChunkInt("x", &x);
        tree->DataChunkInt("y", &y);
        tree->FinishChunk();
    }
}

// A document as the system's serialisers write it.
std::string TreeDocument() {
    return WriteTree([](IDataTree* tree) {
        tree->StartChunk("Map");
        char name[] = "Delta";
        tree->StartChunk("Name");
        tree->DataChunkString(name);
        tree->FinishChunk();
        unsigned char key[] = {0x00, 0x7F, 0xA5, 0xFF};
        tree->StartChunk("Key");
        tree->DataChunkRaw(key, sizeof(key));
        tree->FinishChunk();
        tree->StartContainerChunk("Units");
        for (int i = 0; i < 3; ++i) {
            tree->StartContainerElement(i);
            WriteUnit(tree, i);
        }
        tree->FinishContainerChunk();
        // A sequence under the default container name, of plain texts.
        tree->StartContainerChunk("");
        for (int i = 0; i < 2; ++i) {
            char text[] = "mission";
            tree->StartContainerElement(i);
            tree->DataChunkString(text);
        }
        tree->FinishContainerChunk();
        tree->FinishChunk();
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    WriteSeed(folder, "empty", "");
    WriteSeed(folder, "consts", CONSTS);
    WriteSeed(folder, "cyrillic", CYRILLIC);
    WriteSeed(folder, "tree", TreeDocument());
    return 0;
}
