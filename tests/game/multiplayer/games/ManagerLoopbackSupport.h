#pragma once
// Whole sessions of the multiplayer manager, each in a child process of its
// own over the real loopback transport. In the child a scripted session holds
// the manager with the screens' stand-in queue and the game timer in the
// registry, segments it once a frame with the real time following the steady
// clock, queues the screens' commands as its script reaches them and reports
// every state the manager reaches to the parent as a line "state N". The
// parent starts the child, reads its lines, tells it words and reaps it.
// Every wait on either side has a limit, and a child left behind is killed.

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/multiplayer/IMultiplayer.h"
#include "game/multiplayer/messages/CommandRecords.h"
#include "game/shell/modules/MainObjectFactory.h"
#include "kavio/services/ConsoleBuffer.h"
#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "outside/network/online/LobbyAnnounceDriver.h"
#include "outside/network/online/LobbyBrowseDriver.h"
#include "outside/screens/InterfaceNotifications.h"
#include "tests/game/multiplayer/playing/PlayingTestSupport.h"
#include "tests/game/multiplayer/staging/StagingLoopbackSupport.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/RegistrySlot.h"

using SessionClock = std::chrono::steady_clock;

// Long enough for a join or a start under the sanitizers.
constexpr auto SESSION_STEP_LIMIT = std::chrono::milliseconds(10000);
constexpr auto SESSION_FRAME = std::chrono::milliseconds(5);

// The program's classes, the managers among them, and the network module's
// in the common factory, as the program's loader puts them.
inline void AddManagerClasses() {
    NPlayingTest::AddGameClasses();
    static CBasicObjectFactory network;
    static const bool added = (network.RegisterType<CNetDriver>(CLASS_ID_NET_DRIVER),
                               network.RegisterType<CNetAddress>(CLASS_ID_NET_ADDRESS),
                               network.RegisterType<CLobbyAnnounceDriver>(CLASS_ID_NET_ANNOUNCE_DRIVER),
                               network.RegisterType<CLobbyBrowseDriver>(CLASS_ID_NET_BROWSE_DRIVER),
                               GetKavioBinding().pSLS->AddFactory(&network),
                               GetKavioBinding().pSLS->AddFactory(GetMainObjectFactory()), true);
    (void)added;
}

constexpr const char* HOST_ADDRESS = "127.0.0.1";
// The parent's word that ends a child's game.
constexpr const char* LEAVE_WORD = "leave";
// How often the host asks to start while its room cannot yet.
constexpr auto START_RETRY = std::chrono::milliseconds(1000);

// The records of the screens' commands.
inline CRefPtr<IRefCount> SimpleParam(int value) {
    CRefPtr<SNotificationSimpleParam> param = new SNotificationSimpleParam;
    param->value = value;
    return param.Get();
}

// A room that asks for `password` unless it is empty.
inline CRefPtr<IRefCount> CreateRoomGame(const SQuickLoadMapInfo& quick, const std::string& password = "") {
    CRefPtr<SCreateGameParam> create = new SCreateGameParam;
    create->mapInfo = quick;
    create->mapName = ROOM_MAP_NAME;
    create->settings = RoomGame().settings;
    create->hasPassword = password.empty() ? 0 : 1;
    create->password = password;
    return create.Get();
}

// The address the player typed, with the password given beside it unless it
// is empty.
inline CRefPtr<IRefCount> AddressParam(const char* text, const std::string& password = "") {
    CRefPtr<SConnectAddressParam> address = new SConnectAddressParam;
    address->address = text;
    address->hasPassword = password.empty() ? 0 : 1;
    address->password = password;
    return address.Get();
}

// Where a test's children meet, which they inherit when they start: the room
// map in a data folder that is the main storage, and the transport's
// settings in the environment (the game port, free now on 127.0.0.1 and
// bound there, and the LAN list's probes kept on this machine).
class CLoopbackSetting {
public:
    // False when the map could not be written or no port is free.
    bool Prepare() {
        oMain.Use(oFolder);
        const std::optional<SQuickLoadMapInfo> quick = WriteRoomMap(oFolder);
        nPort = FreeUdpPort(HOST_ADDRESS);
        if (!quick || nPort == 0)
            return false;
        oQuick = *quick;
        oEnvironment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(nPort));
        oEnvironment.Set("OSTENVAL_NET_BIND", HOST_ADDRESS);
        oEnvironment.Set("OSTENVAL_NET_BROWSE", HOST_ADDRESS);
        return true;
    }

    const SQuickLoadMapInfo& Quick() const { return oQuick; }
    int Port() const { return nPort; }
    CScopedEnvironment& Environment() { return oEnvironment; }

private:
    CScopedEnvironment oEnvironment;
    CDataFolder oFolder;
    CMainStorageSlot oMain;
    SQuickLoadMapInfo oQuick;
    int nPort = 0;
};

// One end of the line channel between the parent and a child; closed with
// the object.
class CLineChannel {
public:
    explicit CLineChannel(int channel) : nChannel(channel) {}
    ~CLineChannel() { close(nChannel); }
    CLineChannel(const CLineChannel&) = delete;
    CLineChannel& operator=(const CLineChannel&) = delete;

    // False when the other end is gone.
    bool Send(const std::string& line) {
        const std::string text = line + "\n";
        return send(nChannel, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // The next whole line, waiting for it at most `wait`; nothing when none
    // came in time or the other end closed.
    std::optional<std::string> Receive(std::chrono::milliseconds wait) {
        const auto deadline = SessionClock::now() + wait;
        for (;;) {
            if (const size_t end = sPending.find('\n'); end != std::string::npos) {
                std::string line = sPending.substr(0, end);
                sPending.erase(0, end + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SessionClock::now());
            pollfd readable = {nChannel, POLLIN, 0};
            if (poll(&readable, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0)
                return std::nullopt;
            char buffer[256];
            const ssize_t got = read(nChannel, buffer, sizeof buffer);
            if (got <= 0) {
                bClosed = true;
                return std::nullopt;
            }
            sPending.append(buffer, static_cast<size_t>(got));
        }
    }

    bool IsClosed() const { return bClosed; }

private:
    int nChannel;
    bool bClosed = false;
    std::string sPending;
};

// A step of a script: what it is called in the report, and whether it held.
struct SScriptStep {
    std::string name;
    std::function<bool()> run;
};

inline std::vector<SScriptStep> Concat(const std::vector<std::vector<SScriptStep>>& parts) {
    std::vector<SScriptStep> steps;
    for (const std::vector<SScriptStep>& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

// The child's side: one manager driven as the screens and the main loop
// would drive it.
class CScriptedSession {
public:
    CScriptedSession(CRefPtr<IMultiplayer> manager, CLineChannel& parent)
        : pScreens(new CInterfaceNotifications),
          pTimer(InitedGameTimer()),
          pConsole(new CConsoleBuffer),
          oScreensSlot(SINGLETON_INTERFACE_NOTIFICATIONS, pScreens.Get()),
          oTimerSlot(SINGLETON_GAME_TIMER, pTimer.Get()),
          oConsoleSlot(SINGLETON_CONSOLE_BUFFER, pConsole.Get()),
          pManager(std::move(manager)),
          oParent(parent) {
        pTimer->Update(1);
    }
    virtual ~CScriptedSession() = default;
    CScriptedSession(const CScriptedSession&) = delete;
    CScriptedSession& operator=(const CScriptedSession&) = delete;

    // Null for a session whose manager the transceiver holds.
    IMultiplayer* Manager() const { return pManager; }

    void Queue(int code, IRefCount* record = nullptr) { pScreens->AddCommand({code, record}); }

    // Reports the manager's state when it changed since the last report.
    void NoteState() {
        if (!pManager)
            return;
        const int state = pManager->GetState();
        if (state != nReportedState)
            Report("state " + std::to_string(state));
        nReportedState = state;
    }

    // Frames until `done` holds; false when the limit passed first.
    template <class F>
    bool RunUntil(F done, std::chrono::milliseconds limit = SESSION_STEP_LIMIT) {
        const auto deadline = SessionClock::now() + limit;
        for (;;) {
            Frame();
            if (done())
                return true;
            if (SessionClock::now() > deadline)
                return false;
            std::this_thread::sleep_for(SESSION_FRAME);
        }
    }

    bool RunUntilState(int state) {
        return RunUntil([&] { return pManager->GetState() == state; });
    }

    // Queues the command every `period` until `done` holds.
    template <class F>
    bool RepeatUntil(int code, IRefCount* record, F done, std::chrono::milliseconds period,
                     std::chrono::milliseconds limit = SESSION_STEP_LIMIT) {
        auto due = SessionClock::now();
        return RunUntil(
            [&] {
                if (done())
                    return true;
                if (SessionClock::now() >= due) {
                    Queue(code, record);
                    due = SessionClock::now() + period;
                }
                return false;
            },
            limit);
    }

    bool RepeatUntilState(int code, IRefCount* record, int state, std::chrono::milliseconds period) {
        return RepeatUntil(
            code, record, [&] { return pManager->GetState() == state; }, period);
    }

    // Frames until the parent says `word`.
    bool AwaitWord(const std::string& word, std::chrono::milliseconds limit = SESSION_STEP_LIMIT) {
        return RunUntil(
            [&] {
                const std::optional<std::string> line = oParent.Receive(std::chrono::milliseconds(0));
                return line && *line == word;
            },
            limit);
    }

    bool Posted(int code) const {
        return std::ranges::any_of(vPosted,
                                   [code](const SInterfaceNotification& n) { return n.code == code; });
    }

    // Whether the screens were shown a player of that name in the room.
    bool ShowsPlayer(const wchar_t* name) const {
        return std::ranges::any_of(vPosted, [name](const SInterfaceNotification& n) {
            const auto* player = dynamic_cast<const SUIPlayerInfo*>(n.record.Get());
            return n.code == NOTIFY_PLAYER_INFO_REFRESHED && player != nullptr && player->name == name;
        });
    }

    void Report(const std::string& line) { oParent.Send(line); }

    // Frames until the console's channel shows the line.
    bool RunUntilConsoleLine(int channel, const std::wstring& wanted) {
        return RunUntil([&] {
            while (const wchar_t* line = pConsole->ReadW(channel, nullptr))
                if (line == wanted)
                    return true;
            return false;
        });
    }

    // The steps in order, until one fails: 0 when all held, otherwise the
    // failed step's number, reported with the notifications posted so far.
    int Run(const std::vector<SScriptStep>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].run())
                continue;
            std::string posted;
            for (const SInterfaceNotification& notification : vPosted)
                posted += " " + std::to_string(notification.code);
            Report("failed " + steps[i].name + ", posted:" + posted);
            return static_cast<int>(i) + 1;
        }
        return 0;
    }

protected:
    // What a frame steps after the game timer's update: the manager here, the
    // transceiver that segments it in a game.
    virtual void SegmentFrame() { pManager->Segment(); }

private:
    void Frame() {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(SessionClock::now() - oStart);
        pTimer->Update(1 + static_cast<uint32_t>(elapsed.count()));
        SegmentFrame();
        SInterfaceNotification notification;
        while (pScreens->TakeNotification(notification))
            vPosted.push_back(notification);
        NoteState();
    }

    CRefPtr<CInterfaceNotifications> pScreens;
    CRefPtr<CGameTimer> pTimer;
    CRefPtr<CConsoleBuffer> pConsole;
    CRegistrySlot oScreensSlot;
    CRegistrySlot oTimerSlot;
    CRegistrySlot oConsoleSlot;
    // Goes before the services it reaches through the registry.
    CRefPtr<IMultiplayer> pManager;
    CLineChannel& oParent;
    const SessionClock::time_point oStart = SessionClock::now();
    int nReportedState = -1;
    std::vector<SInterfaceNotification> vPosted;
};

// The parent's side: a child process that runs a script, killed and reaped
// at the end whatever the test did.
class CSessionProcess {
public:
    ~CSessionProcess() { End(); }

    // The script's answer is the child's exit status.
    bool Start(const std::function<int(CLineChannel&)>& script) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return false;
        const pid_t parent = getpid();
        nPid = fork();
        if (nPid == 0)
            RunChild(parent, ends, script);
        close(ends[1]);
        pChannel = std::make_unique<CLineChannel>(ends[0]);
        return nPid > 0;
    }

    // The first line the child reported that starts with `word`, waiting for
    // it at most `limit`; nothing when it did not come.
    std::optional<std::string> WaitForLine(const std::string& word,
                                           std::chrono::milliseconds limit = SESSION_STEP_LIMIT) {
        const auto deadline = SessionClock::now() + limit;
        for (;;) {
            for (const std::string& line : vLines)
                if (line.starts_with(word))
                    return line;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SessionClock::now());
            std::optional<std::string> line = pChannel->Receive(left);
            if (!line)
                return std::nullopt;
            vLines.push_back(*line);
        }
    }

    bool Tell(const std::string& word) { return pChannel->Send(word); }

    // The child's exit status (128 and the signal when a signal ended it);
    // nothing when it outstayed the limit, and it is killed then.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit = SESSION_STEP_LIMIT) {
        if (nPid <= 0)
            return std::nullopt;
        const auto deadline = SessionClock::now() + limit;
        int status = 0;
        pid_t reaped = 0;
        while ((reaped = waitpid(nPid, &status, WNOHANG)) == 0) {
            if (SessionClock::now() > deadline) {
                End();
                return std::nullopt;
            }
            if (std::optional<std::string> line = pChannel->Receive(std::chrono::milliseconds(10)))
                vLines.push_back(*line);
            else if (pChannel->IsClosed())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        nPid = -1;
        while (std::optional<std::string> line = pChannel->Receive(std::chrono::milliseconds(0)))
            vLines.push_back(*line);
        if (reaped < 0)
            return std::nullopt;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The reported lines that start with `word`, in order.
    std::vector<std::string> LinesStarting(const std::string& word) const {
        std::vector<std::string> found;
        for (const std::string& line : vLines)
            if (line.starts_with(word))
                found.push_back(line);
        return found;
    }

    // Every line taken so far, for a failure's message.
    std::string Lines() const {
        std::string text;
        for (const std::string& line : vLines)
            text += line + "; ";
        return text;
    }

private:
    // The parent went before the child could set its own end.
    static constexpr int ORPHANED_STATUS = 100;

    // The child goes with its parent, and never returns into the test: its
    // status is the script's answer.
    [[noreturn]] static void RunChild(pid_t parent, const int ends[2],
                                      const std::function<int(CLineChannel&)>& script) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(ends[0]);
        int status = ORPHANED_STATUS;
        if (getppid() == parent) {
            CLineChannel channel(ends[1]);
            status = script(channel);
        }
        // Neither the test program's exit handlers nor its leak check
        // belong to the child.
        _exit(status);
    }

    void End() {
        if (nPid <= 0)
            return;
        kill(nPid, SIGKILL);
        waitpid(nPid, nullptr, 0);
        nPid = -1;
    }

    pid_t nPid = -1;
    std::unique_ptr<CLineChannel> pChannel;
    std::vector<std::string> vLines;
};
