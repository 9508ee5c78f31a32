#include "game/multiplayer/transceivers/TimeOutKeeper.h"

#include "base/KavioBinding.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/multiplayer/commands/CheckSumLists.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTable.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "outside/input/IInput.h"
#include "platform/com/ComError.h"

namespace {

constexpr char CONSTS_FILE[] = "consts.xml";
constexpr char CONSTS_ROOT[] = "base";
constexpr char NET_ROW[] = "Net";

// The main loop turns it into chat lines, sounds and the screens' notices:
// the parameter's low byte is the notice, the next one the player.
constexpr int COMMAND_MULTIPLAYER_NOTICE = 0x110007;
constexpr int NOTICE_PLAYER_LEFT = 0;

void PostNotice(int notice, int player) {
    if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
        input->PostMessage(COMMAND_MULTIPLAYER_NOTICE, notice | (player << 8));
}

}  // namespace

SLockStepPlayers::SLockStepPlayers()
    : receivedMasks(RING_SLOTS, 0),
      lastHeard(LOCK_STEP_PLAYERS, NEVER_HEARD),
      lagFlags(LOCK_STEP_PLAYERS, 0),
      notConnected(LOCK_STEP_PLAYERS, 0) {}

uint16_t SLockStepPlayers::Bit(int player) {
    return player >= 0 && player < LOCK_STEP_PLAYERS ? static_cast<uint16_t>(1u << player) : 0;
}

const SMultiplayerPlayerRecord* SLockStepPlayers::FindRecord(int player) const {
    for (const SMultiplayerPlayerRecord& record : records) {
        if (record.logicID == player)
            return &record;
    }
    return nullptr;
}

int ReadNetConst(const char* entry, int defaultValue) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(CONSTS_FILE, STREAM_ACCESS_READ) : nullptr;
    if (!stream || sls == nullptr)
        return defaultValue;
    try {
        CRefPtr<IDataTable> table = sls->CreateDataTableXML(stream, CONSTS_ROOT);
        return table ? table->GetInt(NET_ROW, entry, defaultValue) : defaultValue;
    } catch (const _com_error&) {
        // A consts.xml that does not parse holds no constants.
        return defaultValue;
    }
}

void CTimeOutKeeper::SetUp(IMultiplayer* multiplayer) { pMultiplayer = multiplayer; }

void CTimeOutKeeper::Reset(int ourPlayer) { nOurPlayer = ourPlayer; }

void CTimeOutKeeper::Heard(SLockStepPlayers& players, int player) {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (timer != nullptr && SLockStepPlayers::Bit(player) != 0)
        players.lastHeard[static_cast<size_t>(player)] = timer->GetRealTime();
}

void CTimeOutKeeper::DropPlayer(SLockStepPlayers& players, int player, ITransceiver* transceiver) {
    const uint16_t bit = SLockStepPlayers::Bit(player);
    if (bit == 0)
        return;
    players.playerMask = static_cast<uint16_t>(players.playerMask & ~bit);
    GetCheckSumLists().RemoveFromMask(player);
    // No slot waits for him any more, and none counts him as in.
    for (uint16_t& received : players.receivedMasks)
        received = static_cast<uint16_t>(received & ~bit);
    players.lastHeard[static_cast<size_t>(player)] = NEVER_HEARD;
    if (players.FindRecord(player) == nullptr)
        return;
    PostNotice(NOTICE_PLAYER_LEFT, player);
    if (transceiver != nullptr)
        transceiver->AddCommand(CRefPtr<IAILogicCommand>(new CDropPlayerCommand(player)));
}

void CTimeOutKeeper::DropPlayerByName(SLockStepPlayers& players, const wchar_t* name, bool outOfSync,
                                      ITransceiver* transceiver) {
    if (name == nullptr)
        return;
    int player = -1;
    for (const SMultiplayerPlayerRecord& record : players.records) {
        if (record.name == name) {
            player = record.logicID;
            break;
        }
    }
    if (player == nOurPlayer || !players.IsInGame(player))
        return;
    if (!outOfSync && pMultiplayer)
        pMultiplayer->DropPlayer(player);
    DropPlayer(players, player, transceiver);
}

void CTimeOutKeeper::SetLag(SLockStepPlayers& /*players*/, int /*player*/, bool /*on*/) {}

void CTimeOutKeeper::StartTimeOut(int /*player*/) {}

void CTimeOutKeeper::EndTimeOut(bool /*send*/) {}

void CTimeOutKeeper::ReportLag(SLockStepPlayers& /*players*/) {}

void CTimeOutKeeper::Update() {}

void CTimeOutKeeper::CheckLag(SLockStepPlayers& /*players*/) {}

void CTimeOutKeeper::KeepAlive(SLockStepPlayers& /*players*/, int /*segment*/) {}
