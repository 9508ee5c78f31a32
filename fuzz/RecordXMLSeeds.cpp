// Writes the starting corpus of the record-XML fuzz target into the folder
// given as the only argument: for every record class, its index byte and a
// record written by the record's SerializeTree, once with its defaults and
// once naming the records the target holds and with entries in its lists.

#include <cstddef>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/RecordXMLClasses.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const std::span<const SRecordXMLClass> classes = RecordXMLClasses();
    for (size_t i = 0; i < classes.size(); ++i) {
        const std::string index(1, static_cast<char>(i));
        const std::string defaults = RecordXMLText(classes[i], false);
        WriteSeed(folder, std::string(classes[i].name) + ".xml", index + defaults);
        const std::string referring = RecordXMLText(classes[i], true);
        if (referring != defaults)
            WriteSeed(folder, std::string(classes[i].name) + "-refs.xml", index + referring);
    }
    return 0;
}
