#pragma once
// Times the stretches of the start-up: Mark starts a stretch, Print names it
// on the debugger output with its length in whole milliseconds, as
// "*** Time meter for \"<name>\" = <ms>\n".

#include <cstdint>

class CTimeMeter {
public:
    CTimeMeter() { Mark(); }

    void Mark();
    // Prints the time since the last mark (or print) and starts a new stretch.
    void Print(const char* step);

private:
    uint64_t nMark = 0;
};
