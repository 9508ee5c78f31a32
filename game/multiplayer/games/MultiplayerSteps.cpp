// The manager's frame: the stage of each state stepped, its messages handed
// to the screens, and the screens' commands of that state carried out.

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/multiplayer/games/GameDescription.h"
#include "game/multiplayer/games/ManagerServices.h"
#include "game/multiplayer/games/Multiplayer.h"
#include "game/multiplayer/messages/CommandRecords.h"
#include "game/scenario/IUserProfile.h"
#include "outside/network/INetAddress.h"
#include "outside/network/INetDriver.h"
#include "outside/screens/IInterfaceNotifications.h"

namespace {

// The command's record when it is of the kind the command carries; the
// screens are another module, so anything else is refused.
template <class T>
const T* RecordOf(const SInterfaceNotification& command) {
    // A command without a record gives null here too, so callers need only the one test.
    return dynamic_cast<const T*>(command.record.Get());
}

// Every waiting command is taken; once one returns false (it gave up the
// stage the others would use) the rest are dropped unread.
template <class F>
void DrainCommands(F execute) {
    auto* screens = FindSingleton<IInterfaceNotifications>(SINGLETON_INTERFACE_NOTIFICATIONS);
    if (screens == nullptr)
        return;
    bool live = true;
    SInterfaceNotification command;
    // The queue is emptied even after live turns false. Otherwise a kick waiting behind a close
    // command would be left for the next state's step to read.
    while (screens->GetNextCommand(command)) {
        if (live)
            live = execute(command);
    }
}

// The record of an own-slot change: only the fields the kind names are read.
void SetOwnInfo(IGameCreation* gameCreation, EOwnInfoField what, bool ready = false) {
    SMultiplayerPlayerInfo info;
    info.ready = ready;
    const int field = what;
    gameCreation->SetOwnInfo(&info, &field);
}

void PostChatPlayerInfo(const std::wstring& nick) {
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    auto* screens = FindSingleton<IInterfaceNotifications>(SINGLETON_INTERFACE_NOTIFICATIONS);
    if (screens == nullptr)
        return;
    CRefPtr<SUIChatPlayerInfo> info = new SUIChatPlayerInfo;
    // The relation is read back from the profile, so a change has to be stored there before this
    // is called; without a profile it is reported as 0.
    info->relation = profile != nullptr ? profile->GetChatRelation(nick.c_str()) : 0;
    info->status = 5;
    info->nick = nick;
    screens->PostNotification({NOTIFY_CHAT_PLAYER_INFO, info.Get()});
}

}  // namespace

void CMultiplayer::Segment() {
    if (nState == MULTIPLAYER_STATE_NOT_STARTED)
        return;
    // The chat runs before the stage's step, so lines are sent and named by the stage as it stood
    // when the frame began. The switch then runs one step only: a stage entered during it is first
    // stepped in the next frame.
    ChatStep();
    switch (nState) {
        case MULTIPLAYER_STATE_SERVERS_LIST:
            ServersListStep();
            break;
        case MULTIPLAYER_STATE_GAME_CREATION:
            GameCreationStep();
            break;
        case MULTIPLAYER_STATE_GAME_PLAYING:
            GamePlayingStep();
            break;
        default:
            break;
    }
}

void CMultiplayer::ServersListStep() {
    if (pServersList) {
        pServersList->Step();
        while (pServersList) {
            const CRefPtr<IMultiplayerMessage> message = pServersList->GetNextMessage();
            if (!message)
                break;
            message->Deliver();
        }
    }
    DrainCommands([this](const SInterfaceNotification& command) {
        // Without a list the commands are still taken from the queue, but none is carried out.
        return !pServersList || ExecuteServersListCommand(command);
    });
}

// Needs pServersList to be set, which the caller tests before each command. The result is false
// once a room has replaced the list, and true while a list remains, even if the command failed.
bool CMultiplayer::ExecuteServersListCommand(const SInterfaceNotification& command) {
    switch (command.code) {
        case COMMAND_SHOW_LOBBY_CHAT:
            SetPresence(CHAT_PRESENCE_IN_GS_CHAT);
            // While this is set, SendTypedLine sends what the player types to the lobby.
            bInLobbyChat = true;
            return true;
        case COMMAND_SHOW_SERVERS_LIST:
            SetPresence(CHAT_PRESENCE_IN_SERVERS_LIST);
            bInLobbyChat = false;
            pServersList->Refresh();
            return true;
        case COMMAND_CREATE_GAME:
            if (const auto* create = RecordOf<SCreateGameParam>(command)) {
                // A failed creation has already put a fresh list in place and told the player, so
                // the remaining commands can go on with that list.
                if (!CreateGame(MakeGameDescription(*create), create->mapInfo))
                    return true;
                PostManagerNotification(NOTIFY_GAME_CREATED);
                return false;
            }
            return true;
        case COMMAND_JOIN_SERVER:
            if (const auto* join = RecordOf<SJoinServerParam>(command)) {
                if (!pServersList->CanJoin(join->serverID)) {
                    PostManagerNotification(NOTIFY_CONNECTION_FAILED);
                } else if (pServersList->NeedsPassword(join->serverID)) {
                    // The password command carries no server number, so the server asked about is
                    // kept here until the answer comes.
                    nSavedServerID = join->serverID;
                    PostManagerNotification(NOTIFY_PASSWORD_REQUIRED);
                } else {
                    // JoinServer answers true when the room was entered, which is just when the
                    // drain must stop, hence the negation.
                    return !JoinServer(join->serverID, false, "");
                }
            }
            return true;
        case COMMAND_ENTER_PASSWORD:
            if (const auto* answer = RecordOf<SPasswordParam>(command); answer && answer->cancelled == 0) {
                // The server is looked up again because the list may have changed while the player
                // was typing. A cancelled prompt never gets this far and posts nothing.
                if (pServersList->CanJoin(nSavedServerID))
                    return !JoinServer(nSavedServerID, true, answer->password);
                PostManagerNotification(NOTIFY_CONNECTION_FAILED);
            }
            return true;
        case COMMAND_SET_CHAT_RELATION:
            if (const auto* relation = RecordOf<SChatRelationParam>(command)) {
                if (auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE))
                    profile->SetChatRelation(relation->nick.c_str(), relation->relation);
                PostChatPlayerInfo(relation->nick);
            }
            return true;
        case COMMAND_SET_AWAY:
            if (const auto* away = RecordOf<SAwayParam>(command))
                SetPresence(away->away != 0 ? CHAT_PRESENCE_AWAY : CHAT_PRESENCE_NOT_AWAY);
            return true;
        case COMMAND_CONNECT_ADDRESS:
            if (const auto* address = RecordOf<SConnectAddressParam>(command))
                return !ConnectToAddress(*address);
            return true;
        case COMMAND_BACK_TO_SERVERS_LIST:
            pGameCreation = nullptr;
            ResetToServersList();
            // Unlike a join, this ends with a new list in place, so the commands behind it may
            // still run.
            return true;
        default:
            return true;
    }
}

// On either failure the list and the state stay as they were, and the drain goes on. An unresolved
// address is reported here, a missing room by EnterGameCreation.
bool CMultiplayer::ConnectToAddress(const SConnectAddressFields& target) {
    CRefPtr<INetAddress> address = CreateCommonObject<INetAddress>(CLASS_ID_NET_ADDRESS);
    if (!address || !address->Resolve(target.address.c_str(), NET_GAME_PORT)) {
        PostManagerNotification(NOTIFY_ADDRESS_NOT_RESOLVED);
        return false;
    }
    return EnterGameCreation(
        pServersList->Connect(address, &pChat, NET_GAME_PORT, target.hasPassword != 0, target.password));
}

void CMultiplayer::GameCreationStep() {
    if (!pGameCreation)
        return;
    pGameCreation->Segment();
    while (pGameCreation) {
        const CRefPtr<IMultiplayerMessage> message = pGameCreation->GetNextMessage();
        if (!message)
            break;
        // The screens get the message before it is acted on, since handling it may release the
        // room; the local reference keeps the message alive for both uses.
        message->Deliver();
        // When a message ends the room, the step stops without draining, and waiting commands are
        // left for the step of the new state.
        if (!HandleGameCreationMessage(message->GetMessageID()))
            return;
    }
    DrainCommands([this](const SInterfaceNotification& command) {
        return pGameCreation && ExecuteGameCreationCommand(command);
    });
}

bool CMultiplayer::HandleGameCreationMessage(int messageID) {
    switch (messageID) {
        case MM_CONNECTION_FAILED:
            pGameCreation = nullptr;
            // The count is printed before it is raised, so the first failure shows as 0. Going
            // back to the list does not reset it; ClearContents does.
            DebugTrace("connection failed %d\n", nConnectionFailures++);
            WriteFeedback("connection failed received");
            ResetToServersList();
            return false;
        case MM_GAME_STARTED:
            // No start notification is posted on this path, unlike in COMMAND_START_GAME, as the
            // message itself has just been delivered.
            StartPlaying();
            return false;
        default:
            break;
    }
    // The room's endings: wrong resources or password, started, kicked.
    const bool ended = (messageID >= MM_WRONG_RESOURCES && messageID <= MM_GAME_IS_ALREADY_STARTED) ||
                       messageID == MM_AIM_KICKED;
    // The range test relies on the order of the message numbers: a new message placed between its
    // two ends would close the room as well.
    if (!ended)
        return true;
    pGameCreation = nullptr;
    ResetToServersList();
    WriteFeedback(FormatString("message %d received", messageID).c_str());
    return false;
}

// Needs pGameCreation to be set, which the drain tests before each command. False means that the
// room is gone, whether closed, left or turned into a game.
bool CMultiplayer::ExecuteGameCreationCommand(const SInterfaceNotification& command) {
    switch (command.code) {
        case COMMAND_SET_READY:
            if (const auto* ready = RecordOf<SNotificationSimpleParam>(command))
                SetOwnInfo(pGameCreation, OWN_INFO_READY, ready->value != 0);
            return true;
        case COMMAND_NEXT_SIDE:
            SetOwnInfo(pGameCreation, OWN_INFO_NEXT_SIDE);
            return true;
        case COMMAND_CLOSE_GAME:
            // Only this command calls Close on the room before releasing it; going back to the
            // list just drops the reference.
            pGameCreation->Close();
            pGameCreation = nullptr;
            ResetToServersList();
            return false;
        case COMMAND_KICK_PLAYER:
            if (const auto* slot = RecordOf<SNotificationSimpleParam>(command))
                pGameCreation->Kick(slot->value);
            return true;
        case COMMAND_START_GAME: {
            const auto* force = RecordOf<SNotificationSimpleParam>(command);
            // A start without its record is ignored, as is one the room does not allow yet;
            // neither posts anything.
            if (force == nullptr || !pGameCreation->CanStart())
                return true;
            // With the value 0, a start with everyone on one side only asks the player to confirm.
            // The same command with any other value skips the question and starts the game.
            if (force->value == 0 && pGameCreation->AllOnOneSide()) {
                PostManagerNotification(NOTIFY_CONFIRM_ONE_SIDE_START);
                return true;
            }
            StartPlaying();
            PostManagerNotification(NOTIFY_GAME_STARTED);
            return false;
        }
        case COMMAND_CHANGE_SETTINGS:
            if (const auto* settings = RecordOf<SServerNewSettings>(command))
                pGameCreation->SetSettings(&settings->settings);
            return true;
        case COMMAND_BACK_TO_SERVERS_LIST:
            pGameCreation = nullptr;
            ResetToServersList();
            return false;
        case COMMAND_MAP_INFO_LOADED:
            pGameCreation->MapInfoLoaded();
            return true;
        default:
            return true;
    }
}

void CMultiplayer::GamePlayingStep() {
    // A deadline of 0 means that no leave is under way, so it must be ruled out before the times
    // are compared.
    if (nLeaveDeadline != 0 && nLeaveDeadline < GetRealTime()) {
        pServersList = nullptr;
        pGameCreation = nullptr;
        pGamePlaying = nullptr;
        // The chat object itself is kept and only told to drop the game's chat. nState stays at
        // playing, so the list comes back when a leave or return command arrives.
        if (pChat)
            pChat->DropGameChat();
        nLeaveDeadline = 0;
        return;
    }
    if (pGamePlaying)
        pGamePlaying->Segment();
    DrainCommands([this](const SInterfaceNotification& command) {
        // Only these two commands count during a game; the others are taken from the queue and
        // ignored.
        if (command.code != COMMAND_LEAVE_PLAYED_GAME && command.code != COMMAND_RETURN_FROM_GAME)
            return true;
        pGamePlaying = nullptr;
        ResetToServersList();
        return false;
    });
}
