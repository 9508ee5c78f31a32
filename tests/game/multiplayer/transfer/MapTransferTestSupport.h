#pragma once
// The map transfer's tests: data folders of their own, each in turn the
// main storage (the host and the client of a test live in one process),
// small maps written there through the map writer, a client staging room
// that owns a download, a scripted transport that plays a host packet by
// packet, and the transfer packets built as a host would build them.

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/map/files/MapFiles.h"
#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/protocol/TransferPackets.h"
#include "game/multiplayer/staging/LoadGameMapInfo.h"
#include "game/multiplayer/transfer/MapDownload.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/game/multiplayer/staging/StagingTestSupport.h"
#include "tests/support/InProcessNetDriver.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/NullObjectsDB.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

// A data folder: `data` inside a temporary folder of its own, so that a test
// can tell that nothing was written beside it.
class CDataFolder {
public:
    CDataFolder() {
        std::filesystem::create_directory(Root());
        pStorage = GetKavioBinding().pSLS->CreateStorage((oOuter.Windows("data") + "\\").c_str(),
                                                         STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
    }
    std::filesystem::path Root() const { return oOuter.Path() / "data"; }
    IDataStorage* GetStorage() const { return pStorage; }
    // `relative` uses backslashes.
    void Write(const std::string& relative, const std::string& contents) const {
        oOuter.Write("data/" + Slashes(relative), contents);
    }
    std::string Read(const std::string& relative) const { return oOuter.Read("data/" + Slashes(relative)); }
    // Every file below the temporary folder, "data" included, with
    // backslashes and sorted.
    std::vector<std::string> ListAll() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(oOuter.Path())) {
            if (!entry.is_directory())
                files.push_back(Backslashes(std::filesystem::relative(entry.path(), oOuter.Path()).string()));
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static std::string Slashes(std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }
    static std::string Backslashes(std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

private:
    CTempFolder oOuter;
    CRefPtr<IDataStorage> pStorage;
};

// The main storage, switched between the data folders of a test.
class CMainStorageSlot {
public:
    CMainStorageSlot() : oSlot(GetSingletonGlobal_Hook(), SINGLETON_MAIN_STORAGE) {}
    void Use(const CDataFolder& folder) { oSlot.Set(folder.GetStorage()); }

private:
    CRegistrySlot oSlot;
};

// A map as the tests write it: its script name, and a chapter name that makes
// one map differ from another; its quick information lists `quickParties`
// when some are given, else the map's own.
struct STestMap {
    std::string scripts = {};
    std::string chapter = "Alpha";
    bool packed = true;
    std::vector<std::string> quickParties = {};
};

// Writes the map "maps\<name>" into the folder, which must be the main
// storage's; false when the writer fails.
inline bool WriteTestMap(const CDataFolder& folder, const std::string& name, const STestMap& test) {
    CMapInfo map;
    map.Scripts = test.scripts;
    map.ChapterName = test.chapter;
    map.GameType = 1;
    SQuickLoadMapInfo quick;
    quick.FillFromMapInfo(map);
    if (!test.quickParties.empty())
        quick.Parties = test.quickParties;
    const std::string path = (folder.Root() / "maps" / name).string();
    return SaveMapFile(CDataFolder::Backslashes(path), test.packed, map, quick);
}

// The client's staging room, which owns the download under test; it keeps
// the progress it is shown and queues the messages as a room does.
class CDownloadRoom : public CTestGameCreation, public IMapDownloadOwner {
public:
    explicit CDownloadRoom(const std::string& mapName) {
        oGameInfo.mapName = mapName;
        oGameInfo.mapLoaded = false;
        oGameInfo.maxPlayers = 16;
    }
    SMultiplayerGameInfo& GetDownloadGame() override { return oGameInfo; }
    void SetOwnProgress(int progress) override { vProgress.push_back(progress); }
    bool LoadDownloadedMap() override {
        return LoadGameMapInfo(&oGameInfo, &oQuickMapInfo, &oTransferData, true, this);
    }
    void QueueDownloadMessage(IMultiplayerMessage* message) override { QueueMessage(message); }
    void MapFilesReceived() override { QueueMessage(new CGameInfoReceived(oGameInfo, false, 1)); }

    // The identifiers of the queued messages, taken out; a CConnectionFailed
    // shows as 100 plus 1000 times its reason.
    std::vector<int> TakeMessages() {
        std::vector<int> ids;
        while (IMultiplayerMessage* message = GetNextMessage()) {
            int id = message->GetMessageID();
            if (auto* failed = dynamic_cast<CConnectionFailed*>(message))
                id += 1000 * failed->GetReason();
            ids.push_back(id);
        }
        return ids;
    }

    SMapDownload oDownload;
    std::vector<int> vProgress;
};

// What a failed download reports to the room.
constexpr int BAD_MAP_FILES_MESSAGE = MM_CONNECTION_FAILED + 1000 * REASON_BAD_MAP_FILES;

// One event a scripted transport hands out.
struct SScriptedEvent {
    Bytes packet;
    int peer = 0;
    int kind = NET_EVENT_DIRECT_PACKET;
};

// A transport whose transfer queue hands out a script, and which keeps what
// is sent through it; a send to a peer that has gone fails. Everything else
// is the in-process double's.
class CScriptedNetDriver : public CInProcessNetDriver {
public:
    bool Send(int peer, IDataStream* stream) override {
        if (mGone.contains(peer))
            return false;
        vSent.push_back({StreamBytes(stream), peer});
        return true;
    }
    bool Receive(int* kind, int* peer, char* address, IDataStream* stream, int queue) override {
        if (queue != MAP_TRANSFER_QUEUE || nNext >= vScript.size())
            return false;
        const SScriptedEvent& event = vScript[nNext++];
        *kind = event.kind;
        *peer = event.peer;
        address[0] = '\0';
        stream->SetSize(0);
        stream->Seek(0, SEEK_ORIGIN_BASE);
        if (!event.packet.empty())
            stream->Write(event.packet.data(), static_cast<int>(event.packet.size()));
        stream->Seek(0, SEEK_ORIGIN_BASE);
        return true;
    }
    void Add(Bytes packet, int peer) { vScript.push_back({std::move(packet), peer}); }

    std::vector<SScriptedEvent> vScript;
    size_t nNext = 0;
    std::set<int> mGone;
    std::vector<SScriptedEvent> vSent;
};

// The bytes of a packet as its writer makes them.
template <class Writer>
Bytes PacketBytes(Writer write) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    write(stream.Get());
    return StreamBytes(stream);
}

// Raw deflate, as a host packs.
inline Bytes Deflate(const std::string& real) {
    z_stream zip{};
    deflateInit2(&zip, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes packed(deflateBound(&zip, real.size()));
    zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(real.data()));
    zip.avail_in = static_cast<uInt>(real.size());
    zip.next_out = packed.data();
    zip.avail_out = static_cast<uInt>(packed.size());
    deflate(&zip, Z_FINISH);
    packed.resize(zip.total_out);
    deflateEnd(&zip);
    return packed;
}

// Bytes that do not pack: a fixed pseudo-random sequence.
inline std::string Noise(size_t size, uint32_t seed = 1) {
    std::string text(size, '\0');
    for (char& c : text) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return text;
}
