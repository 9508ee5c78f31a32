/*
 * Drives the multiplayer manager by polling: each step of the screen empties a queue of
 * notifications, updates its picture of the room from them, and may queue a command in answer. The
 * command object splits its parameter into address and password and hands both to the screen. The
 * stage decides what a step does: the first step sets up the transceiver and queues the create or
 * connect command, later ones work the room, and after a failure steps do nothing. Ready flags by
 * slot, kept from the notifications, are what both the host's start and the client's ready are
 * decided on.
 */
#include "outside/screens/MultiplayerScript.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/AnsiText.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/map/files/MapFiles.h"
#include "game/multiplayer/commands/ChangeTransceiverCommand.h"
#include "game/multiplayer/messages/CommandRecords.h"
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IMainLoop.h"
#include "kavio/IGlobalVars.h"
#include "outside/screens/InterfaceNotifications.h"
#include "outside/screens/MapsFolder.h"

namespace {

// The transceiver's kind of a LAN game, and the word that shows its list.
constexpr int LAN_GAME_KIND = 0;
constexpr char SHOW_SERVERS_LIST[] = "list";
// The player presses start again while the room is not yet ready for it.
constexpr uint32_t START_RETRY_MS = 1000;
constexpr int START_EVEN_ON_ONE_SIDE = 1;
// The host's own slot, which needs no ready.
constexpr int HOST_SLOT = 0;
constexpr char GAME_SPEED[] = "Fast";
// Set by "-lh": the replay the game plays.
constexpr char REPLAY_VARIABLE[] = "LoadHistoryFileName";

CInterfaceNotifications* Screens() {
    // The module registers its own class under the identifier.
    return static_cast<CInterfaceNotifications*>(
        FindSingleton<IInterfaceNotifications>(SINGLETON_INTERFACE_NOTIFICATIONS));
}

// Without the notifications singleton the command is dropped silently.
void Queue(int code, IRefCount* record = nullptr) {
    if (CInterfaceNotifications* screens = Screens())
        screens->AddCommand({code, record});
}

// The returned pointer takes its own reference while param still holds one, so the record outlives
// this function.
CRefPtr<IRefCount> SimpleParam(int value) {
    CRefPtr<SNotificationSimpleParam> param = new SNotificationSimpleParam;
    param->value = value;
    return param.Get();
}

// A replay plays the recorded game alone, its players being the recorded
// ones, whatever the environment asks of a live game.
int PlayersWanted() {
    // An empty variable counts as no replay. With a replay the count is 1, which the host's own
    // slot alone satisfies in StartWhenReady.
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* replay = vars != nullptr ? vars->GetVar(REPLAY_VARIABLE) : nullptr;
    if (replay != nullptr && *replay != '\0')
        return 1;
    return ReadPositiveSetting(MP_PLAYERS_VARIABLE, MP_DEFAULT_PLAYERS);
}

uint32_t RealTime() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    return timer != nullptr ? static_cast<uint32_t>(timer->GetRealTime()) : 0;
}

}  // namespace

CMultiplayerScreen::CMultiplayerScreen(IMainLoop* mainLoop, bool hosting, const std::string& address,
                                       const std::string& password)
    : pMainLoop(mainLoop),
      bHosting(hosting),
      sAddress(address),
      sPassword(password),
      nPlayersWanted(PlayersWanted()) {}

void CMultiplayerScreen::Step(bool /*active*/) {
    switch (nStage) {
        case EStage::TRANSCEIVER:
            pMainLoop->Command(
                CLASS_ID_CHANGE_TRANSCEIVER_COMMAND,
                FormatString("%d %d %s", CLASS_ID_MULTI_PLAYER_TRANSCEIVER, LAN_GAME_KIND, SHOW_SERVERS_LIST)
                    .c_str());
            // The stage must change before EnterRoom runs: a map that cannot be read makes
            // EnterRoom call Fail, which sets ENDED, and setting ROOM afterwards would undo that.
            nStage = EStage::ROOM;
            // The commands wait in the queue until the new manager reads them.
            EnterRoom();
            break;
        case EStage::ROOM: {
            CInterfaceNotifications* screens = Screens();
            SInterfaceNotification notification;
            // The stage is tested again before each notification because reading one can end the
            // script; what is still queued then stays unread, and neither start nor ready is sent
            // below.
            while (nStage == EStage::ROOM && screens != nullptr && screens->TakeNotification(notification))
                ReadNotification(notification);
            if (nStage == EStage::ROOM && bHosting)
                StartWhenReady();
            else if (nStage == EStage::ROOM)
                ReadyWhenAllShown();
            break;
        }
        case EStage::ENDED:
            break;
    }
}

void CMultiplayerScreen::EnterRoom() {
    // Only a client uses the address here; for the host it goes unread.
    if (!bHosting) {
        DebugTrace("Screens: connecting to %s\n", sAddress.c_str());
        CRefPtr<SConnectAddressParam> address = new SConnectAddressParam;
        address->address = sAddress;
        address->hasPassword = sPassword.empty() ? 0 : 1;
        address->password = sPassword;
        Queue(COMMAND_CONNECT_ADDRESS, address);
        return;
    }
    const char* map = std::getenv(MP_MAP_VARIABLE);
    CRefPtr<SCreateGameParam> create = new SCreateGameParam;
    // getenv gives null for an unset variable, which a std::string must not be assigned from, so
    // it becomes an empty name.
    create->mapName = map != nullptr ? map : "";
    if (!LoadQuickMapInfo(std::string(MAPS_FOLDER) + create->mapName, PACKED_MAP_EXTENSION,
                          MAP_FILE_CHUNK_QUICK_LOAD, QUICK_LOAD_ELEMENT, &create->mapInfo)) {
        Fail(FormatString("no map \"%s\" to host", create->mapName.c_str()));
        return;
    }
    create->hasPassword = sPassword.empty() ? 0 : 1;
    create->password = sPassword;
    create->settings.gameSpeed = GAME_SPEED;
    DebugTrace("Screens: creating a game on \"%s\" for %d players\n", create->mapName.c_str(),
               nPlayersWanted);
    Queue(COMMAND_CREATE_GAME, create);
}

void CMultiplayerScreen::ReadNotification(const SInterfaceNotification& notification) {
    switch (notification.code) {
        case NOTIFY_GAME_CREATED:
            DebugTrace("Screens: game created\n");
            break;
        case NOTIFY_STAGING_ROOM_CONFIGURE:
            bInRoom = true;
            break;
        case NOTIFY_PLAYER_INFO_REFRESHED:
            if (const auto* player = dynamic_cast<const SUIPlayerInfo*>(notification.record.Get())) {
                // Refreshes repeat for a player already known, so the arrival is traced only while
                // the slot has no entry. The flag below is overwritten each time, so a player who
                // takes back ready stops counting.
                if (!mReady.contains(player->player))
                    DebugTrace("Screens: %s in the room\n", ToAnsiText(player->name).c_str());
                mReady[player->player] = player->ready;
            }
            break;
        case NOTIFY_PLAYER_LEFT:
        case NOTIFY_PLAYER_KICKED:
            if (const auto* player = dynamic_cast<const SUIPlayerInfo*>(notification.record.Get())) {
                DebugTrace("Screens: %s left the room\n", ToAnsiText(player->name).c_str());
                // Erasing the slot lowers the counts at once, and a later player in the same slot
                // is traced as new.
                mReady.erase(player->player);
            }
            break;
        // The answer is the password the command came with, empty if it had none; a refusal comes
        // back as NOTIFY_WRONG_PASSWORD and ends the script.
        case NOTIFY_PASSWORD_REQUIRED: {
            CRefPtr<SPasswordParam> answer = new SPasswordParam;
            answer->password = sPassword;
            Queue(COMMAND_ENTER_PASSWORD, answer);
            break;
        }
        case NOTIFY_ADDRESS_NOT_RESOLVED:
        case NOTIFY_WRONG_RESOURCES:
        case NOTIFY_WRONG_PASSWORD:
        case NOTIFY_GAME_IS_ALREADY_STARTED:
            Fail(FormatString("the room refused us (%d)", notification.code));
            break;
        case NOTIFY_CONNECTION_FAILED:
            // The reason tells a transport error from what the room found
            // wrong.
            if (const auto* reason = dynamic_cast<const SNotificationSimpleParam*>(notification.record.Get()))
                Fail(FormatString("the room refused us (%d, reason %d)", notification.code, reason->value));
            else
                Fail(FormatString("the room refused us (%d)", notification.code));
            break;
        default:
            break;
    }
}

void CMultiplayerScreen::StartWhenReady() {
    // The host's slot counts whatever its flag, but only once a notification has entered it in the
    // map. With 2 players wanted, slot 0 not ready and slot 1 ready give 2, enough to start.
    const int ready = static_cast<int>(std::ranges::count_if(
        mReady, [](const auto& slot) { return slot.second || slot.first == HOST_SLOT; }));
    const uint32_t now = RealTime();
    // nNextStart is 0 until the first start, so that one goes out without delay. A start sent at
    // 5000 sets 6000, and steps before then send nothing; the command repeats while this screen is
    // still stepped and enough players stay ready.
    if (ready < nPlayersWanted || now < nNextStart)
        return;
    if (nNextStart == 0)
        DebugTrace("Screens: %d players ready, starting\n", ready);
    nNextStart = now + START_RETRY_MS;
    Queue(COMMAND_START_GAME, SimpleParam(START_EVEN_ON_ONE_SIDE));
}

void CMultiplayerScreen::ReadyWhenAllShown() {
    // Entries with a negative slot are left out, and ready flags do not matter here. With 2
    // wanted, slots -1 and 0 give 1 and the client waits; slots 0 and 1 give 2.
    const int shown =
        static_cast<int>(std::ranges::count_if(mReady, [](const auto& slot) { return slot.first >= 0; }));
    if (!bInRoom || bReadySaid || shown < nPlayersWanted)
        return;
    DebugTrace("Screens: in the room, ready\n");
    Queue(COMMAND_SET_READY, SimpleParam(1));
    bReadySaid = true;
}

// Ending the stage first keeps later steps from queuing anything while the exit command is
// pending.
void CMultiplayerScreen::Fail(const std::string& why) {
    DebugTrace("Screens: %s; leaving\n", why.c_str());
    nStage = EStage::ENDED;
    pMainLoop->Command(CLASS_ID_EXIT_GAME_COMMAND, nullptr);
}

void CMultiplayerGameCommand::Exec(IMainLoop* mainLoop) {
    mainLoop->SetInterface(new CMultiplayerScreen(mainLoop, bHosting, sAddress, sPassword));
}

// Must run before Exec, which copies both strings into the screen. A null parameter leaves them as
// they were.
void CMultiplayerGameCommand::Configure(const char* param) {
    if (param == nullptr)
        return;
    // The password follows the first '"' and may hold anything.
    const std::string text = param;
    // Only the first quote separates: host"a"b gives the address host and the password a"b.
    // Without a quote, find returns npos, so substr takes the whole text and the password is
    // empty.
    const size_t separator = text.find('"');
    sAddress = text.substr(0, separator);
    sPassword = separator != std::string::npos ? text.substr(separator + 1) : "";
}

int ReadPositiveSetting(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    if (text == nullptr)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number: "4" gives 4, while "4x", "0", "-3" and an empty text give
    // the fallback.
    return end != text && *end == '\0' && value > 0 && value <= INT_MAX ? static_cast<int>(value) : fallback;
}
