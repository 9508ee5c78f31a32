#include <cstdio>

int main() {
    std::fputs("Game: the program cannot start yet; its start-up is not built.\n", stderr);
    return 1;
}
