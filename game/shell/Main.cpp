#include <cstdio>

#include "base/KavioBinding.h"

BIND_TO_KAVIO_AT_LOAD()

int main() {
    std::fputs("Game: the program cannot start yet; its start-up is not built.\n", stderr);
    return 1;
}
