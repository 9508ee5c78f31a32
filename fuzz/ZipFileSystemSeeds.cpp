// Writes the starting corpus of the archive fuzz target into the folder given
// as the argument: small archives with stored, deflated and folder entries.

#include <fstream>
#include <string>
#include <vector>

#include "tools/zip/ZipWriter.h"

namespace {

void Save(const std::string& path, CZipWriter& zip) {
    const std::vector<uint8_t> bytes = zip.Finish();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    const uint32_t stamp = MakeDosStamp(2004, 1, 2, 3, 4, 6);

    CZipWriter mixed;
    mixed.AddFolder("Units/", stamp);
    mixed.AddFile("Units/Tank.xml", "<tank armour=\"12\"/>\n", EZipMethod::Stored, stamp);
    mixed.AddFile("maps/desert.xml", std::string(2000, 'd') + "<map/>", EZipMethod::Deflated, stamp);
    Save(folder + "/mixed.pak", mixed);

    CZipWriter same;
    same.AddFile("a.txt", "first", EZipMethod::Deflated, stamp);
    same.AddFile("A.TXT", "second", EZipMethod::Deflated, stamp + 1);
    Save(folder + "/same-name.pak", same);

    CZipWriter empty;
    Save(folder + "/empty.pak", empty);
    return 0;
}
