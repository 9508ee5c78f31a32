// Writes the starting corpus of the INI fuzz target, one text per file, into
// the folder given as the only argument.

#include <string>

#include "fuzz/FuzzSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const char* const seeds[] = {
        "[Unit]\n \tSpeed = 5\t \nEnabled\nName=\n=5\n",
        "; comment\r\n[[Sound]]\r\nVolume=0.5\r\n[ Sound ]\r\nA=1\r\nA=2\r\n",
        "A=1\n[S]\nQ=\"a b\"\nV=1 ; note\n[]\n[\n]\n",
        "[S]\nI=-2147483649\nD=1e400\nX=0x10\n",
    };
    int index = 0;
    for (const char* seed : seeds)
        WriteSeed(folder, "seed" + std::to_string(index++) + ".ini", seed);
    return 0;
}
