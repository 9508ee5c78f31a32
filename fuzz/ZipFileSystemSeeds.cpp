// Writes the starting corpus of the archive fuzz target into the folder given
// as the argument: small archives with stored, deflated and folder entries.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "tools/zip/ZipWriter.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const uint32_t stamp = MakeDosStamp(2004, 1, 2, 3, 4, 6);

    CZipWriter mixed;
    mixed.AddFolder("Units/", stamp);
    mixed.AddFile("Units/Tank.xml", "<tank armour=\"12\"/>\n", EZipMethod::STORED, stamp);
    mixed.AddFile("maps/desert.xml", std::string(2000, 'd') + "<map/>", EZipMethod::DEFLATED, stamp);
    WriteSeed(folder, "mixed.pak", mixed.Finish());

    CZipWriter same;
    same.AddFile("a.txt", "first", EZipMethod::DEFLATED, stamp);
    same.AddFile("A.TXT", "second", EZipMethod::DEFLATED, stamp + 1);
    WriteSeed(folder, "same-name.pak", same.Finish());

    CZipWriter empty;
    WriteSeed(folder, "empty.pak", empty.Finish());
    return 0;
}
