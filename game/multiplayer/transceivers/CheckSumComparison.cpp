#include "game/multiplayer/transceivers/CheckSumComparison.h"

#include <cstdint>
#include <deque>

#include "base/KavioBinding.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/multiplayer/commands/CheckSumLists.h"
#include "outside/ailogic/IAILogic.h"
#include "outside/input/IInput.h"

namespace {

// The main loop's multiplayer notice: the low byte is the kind, the next one
// the player.
constexpr int MULTIPLAYER_NOTICE = 0x110007;
constexpr int NOTICE_PLAYER_OUT_OF_SYNC = 1;
constexpr int NOTICE_WE_ARE_OUT_OF_SYNC = 6;
constexpr int NOTICE_GAME_SPLIT = 7;

void PostNotice(int param) {
    if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
        input->PostMessage(MULTIPLAYER_NOTICE, param);
}

void EndOutOfSync(int notice) {
    if (auto* transceiver = FindSingleton<ITransceiver>(SINGLETON_TRANSCEIVER))
        transceiver->SetOutOfSync();
    PostNotice(notice);
    if (auto* ai = FindSingleton<IAILogic>(SINGLETON_AI_LOGIC))
        ai->EndGame();
}

struct SBlockComparison {
    int seen = 0;
    int wrong = 0;
    bool complete = true;
};

// The first checksum of every compared player against `reference`, in player
// order up to the first player whose checksum has not arrived.
SBlockComparison CompareFirstCheckSums(const CCheckSumLists& lists, uint32_t reference) {
    SBlockComparison result;
    for (int player = 0; player < lists.GetNumLists(); ++player) {
        if ((lists.GetMask() & (1u << player)) == 0)
            continue;
        const std::deque<uint32_t>& list = lists.GetList(player);
        if (list.empty()) {
            result.complete = false;
            break;
        }
        ++result.seen;
        if (list.front() != reference) {
            ++result.wrong;
            PostNotice(player * 256 + NOTICE_PLAYER_OUT_OF_SYNC);
        }
    }
    return result;
}

}  // namespace

void ResetCheckSums(uint16_t mask) { GetCheckSumLists().Reset(mask); }

void CompareCheckSums(int me) {
    CCheckSumLists& lists = GetCheckSumLists();
    if (me < 0 || me >= lists.GetNumLists())
        return;
    while (!lists.GetList(me).empty()) {
        const SBlockComparison block = CompareFirstCheckSums(lists, lists.GetList(me).front());
        if (block.wrong > 0) {
            // Alone against the rest we are the odd one; a single deviant
            // among three or more is left to the main loop, which drops it.
            if (block.seen == 2 || block.wrong == block.seen - 1)
                EndOutOfSync(NOTICE_WE_ARE_OUT_OF_SYNC);
            else if (block.seen > 2 && block.wrong > 1 && block.wrong < block.seen - 1)
                EndOutOfSync(NOTICE_GAME_SPLIT);
            return;
        }
        // A checksum that has not arrived keeps the block for the next call.
        if (!block.complete)
            return;
        lists.RemoveFirstOfEach();
    }
}
