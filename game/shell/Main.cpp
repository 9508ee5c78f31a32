#include <cstdio>

#include "base/KavioBinding.h"
#include "game/shell/modules/ModuleLoader.h"

BIND_TO_KAVIO_AT_LOAD()
LOAD_MODULES_AT_START()

int main() {
    std::fputs("Game: the program cannot start yet; its start-up is not built.\n", stderr);
    return 1;
}
