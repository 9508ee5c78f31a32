// Writes the starting corpus of the INI fuzz target, one text per file, into
// the folder given as the only argument.

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2)
        return 1;
    const char* const seeds[] = {
        "[Unit]\n \tSpeed = 5\t \nEnabled\nName=\n=5\n",
        "; comment\r\n[[Sound]]\r\nVolume=0.5\r\n[ Sound ]\r\nA=1\r\nA=2\r\n",
        "A=1\n[S]\nQ=\"a b\"\nV=1 ; note\n[]\n[\n]\n",
        "[S]\nI=-2147483649\nD=1e400\nX=0x10\n",
    };
    int index = 0;
    for (const char* seed : seeds)
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(index++) + ".ini", std::ios::binary)
            << seed;
    return 0;
}
