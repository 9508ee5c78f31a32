// Writes the sample data's model into its source folder through Kavio's
// folder storage: make_sample_meshes <folder> gives <folder>/models/boat.

#include <cstdio>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tools/meshes/SampleMesh.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_sample_meshes <folder>\n", stdout);
        return 2;
    }
    std::string path = std::string(argv[1]) + "\\" + SAMPLE_MESH;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    const size_t separator = path.rfind('\\');
    // Opening the file's folder for writing makes the folders on its way.
    CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->OpenStorage(
        path.substr(0, separator + 1).c_str(), STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER);
    CRefPtr<IDataStream> stream;
    if (storage)
        stream = storage->CreateStream(path.substr(separator + 1).c_str(), STREAM_ACCESS_WRITE);
    const std::vector<uint8_t> file = MeshFileBytes(MakeSampleMesh());
    const int size = static_cast<int>(file.size());
    if (!stream || stream->Write(file.data(), size) != size) {
        std::printf("make_sample_meshes: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s: %d bytes\n", path.c_str(), size);
    return 0;
}
