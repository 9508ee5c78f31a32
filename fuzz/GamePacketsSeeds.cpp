// Writes the starting corpus of the game packets fuzz target into the folder
// given as the only argument: a block, the control records and the start,
// each for every situation the first byte chooses.

#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "tests/game/multiplayer/playing/PlayingTestSupport.h"

int main(int argc, char** argv) {
    using namespace NPlayingTest;
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const int32_t on = 1;
    Bytes timeOut = {GAME_PACKET_TIME_OUT};
    timeOut.insert(timeOut.end(), reinterpret_cast<const uint8_t*>(&on),
                   reinterpret_cast<const uint8_t*>(&on) + 4);
    for (int32_t logicID : {HOST_LOGIC_ID, OTHER_LOGIC_ID})
        timeOut.insert(timeOut.end(), reinterpret_cast<const uint8_t*>(&logicID),
                       reinterpret_cast<const uint8_t*>(&logicID) + 4);
    const std::vector<Bytes> packets = {
        Join({RegisterGroupBytes(),
              GroupBytes(),
              UnitBytes(OTHER_LOGIC_ID),
              CheckSumBytes(OTHER_LOGIC_ID),
              DropBytes(HOST_LOGIC_ID),
              {GAME_PACKET_BLOCK_END}}),
        Join({UnitBytes(HOST_LOGIC_ID), CheckSumBytes(HOST_LOGIC_ID), {GAME_PACKET_BLOCK_END}}),
        {GAME_PACKET_PAUSE, GAME_PACKET_SPEED, 0xFE, 0xFF, GAME_PACKET_ALIVE, GAME_PACKET_LEAVE},
        timeOut,
        {GAME_PACKET_START, GAME_PACKET_BLOCK_END},
    };
    for (size_t i = 0; i < packets.size(); ++i)
        for (uint8_t situation = 0; situation < 8; ++situation) {
            Bytes seed = {situation};
            seed.insert(seed.end(), packets[i].begin(), packets[i].end());
            WriteSeed(folder, "packet" + std::to_string(i) + "-" + std::to_string(situation) + ".bin", seed);
        }
    return 0;
}
