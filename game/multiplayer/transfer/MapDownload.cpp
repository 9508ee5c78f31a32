#include "game/multiplayer/transfer/MapDownload.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/protocol/TransferPackets.h"
#include "game/multiplayer/staging/LoadGameMapInfo.h"
#include "game/multiplayer/transfer/MapPacking.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"

namespace {

// Every received file lies under a name of this mark until the whole
// transfer has passed its checks: a refused transfer leaves the client's own
// files as they were.
constexpr const char* STAGED_FILE_MARK = "~incoming";

// The most the host's packets 34 can carry together: the two packed files
// and the text file, each at its largest.
int64_t GetMaxTotalSize() {
    return 2 * static_cast<int64_t>(GetMaxPackedSize(MAX_MAP_FILE_SIZE)) + MAX_MAP_FILE_SIZE;
}

// Names from a host that keeps its files on a disk without case.
bool SameFileName(const std::string& first, const std::string& second) {
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string GetMapFileBase(const SMapDownload& download) {
    return std::string(MAPS_FOLDER) + '\\' + download.owner->GetDownloadGame().mapName;
}

// `fileName` with the staging mark before its extension: "maps\Alpha.cvm"
// lies as "maps\Alpha~incoming.cvm", the map of the name "Alpha~incoming"
// (a dot there would read as the map name's extension).
std::string GetStagedFileName(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    const size_t separator = fileName.rfind('\\');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return fileName + STAGED_FILE_MARK;
    return fileName.substr(0, dot) + STAGED_FILE_MARK + fileName.substr(dot);
}

// The folder storage of the data folder's file `fileName` (a folder, a
// backslash, a plain name) and the plain name; null when it does not open.
CRefPtr<IDataStorage> OpenFileFolder(const std::string& fileName, std::string* name) {
    auto* main = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    const size_t separator = fileName.rfind('\\');
    if (main == nullptr || sls == nullptr || separator == std::string::npos)
        return nullptr;
    const std::string folderPath = std::string(main->GetName()) + fileName.substr(0, separator + 1);
    *name = fileName.substr(separator + 1);
    return sls->OpenStorage(folderPath.c_str(), STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER);
}

void DestroyDataFile(const std::string& fileName) {
    std::string name;
    CRefPtr<IDataStorage> folder = OpenFileFolder(fileName, &name);
    if (folder != nullptr && folder->IsExist(name.c_str()))
        folder->DestroyElement(name.c_str());
}

// Writes `bytes` under the staged name of `fileName` and notes the file;
// what could not be written whole is not kept.
bool WriteStagedFile(SMapDownload* download, const std::string& fileName, const std::vector<uint8_t>& bytes) {
    const std::string staged = GetStagedFileName(fileName);
    std::string name;
    CRefPtr<IDataStorage> folder = OpenFileFolder(staged, &name);
    if (folder == nullptr)
        return false;
    bool written = false;
    {
        CRefPtr<IDataStream> stream = folder->CreateStream(name.c_str(), STREAM_ACCESS_WRITE);
        if (stream != nullptr) {
            const int size = static_cast<int>(bytes.size());
            written = size == 0 || stream->Write(bytes.data(), size) == size;
        }
    }
    // Noted even when it failed, so that whatever part of it reached the
    // disk goes with the rest.
    download->stagedFiles.push_back(fileName);
    return written;
}

void DiscardStagedFiles(SMapDownload* download) {
    for (const std::string& fileName : download->stagedFiles)
        DestroyDataFile(GetStagedFileName(fileName));
    download->stagedFiles.clear();
}

// Puts every staged file in its target's place; false when one would not go.
bool PlaceStagedFiles(SMapDownload* download) {
    bool placed = true;
    for (const std::string& fileName : download->stagedFiles) {
        std::string name;
        CRefPtr<IDataStorage> folder = OpenFileFolder(fileName, &name);
        if (folder == nullptr) {
            placed = false;
            continue;
        }
        const std::string staged = GetStagedFileName(name);
        if (folder->IsExist(name.c_str()))
            folder->DestroyElement(name.c_str());
        placed = folder->RenameElement(staged.c_str(), name.c_str()) && placed;
    }
    download->stagedFiles.clear();
    return placed;
}

// The name under which the checks load the map: the staged one once the
// host sent its map.
std::string GetCheckedMapName(const SMapDownload& download) {
    const std::string& mapName = download.owner->GetDownloadGame().mapName;
    return download.mapStaged ? mapName + STAGED_FILE_MARK : mapName;
}

void StopDownload(SMapDownload* download) {
    download->stage = MAP_DOWNLOAD_IDLE;
    download->netDriver.Reset();
    download->buffer.clear();
    download->buffer.shrink_to_fit();
    download->fileName.clear();
}

void Refuse(SMapDownload* download, EMapDownloadRefusal refusal) {
    DebugTrace("map download refused (%d), file \"%s\"\n", static_cast<int>(refusal),
               download->fileName.c_str());
    download->refusal = refusal;
    DiscardStagedFiles(download);
    if (refusal == MAP_REFUSAL_WRONG_CHECKSUMS)
        download->owner->QueueDownloadMessage(new CWrongResources);
    else
        download->owner->QueueDownloadMessage(new CConnectionFailed(REASON_BAD_MAP_FILES));
    StopDownload(download);
}

void ShowProgress(SMapDownload* download, int progress) {
    if (progress == download->progress)
        return;
    download->progress = progress;
    download->owner->SetOwnProgress(progress);
}

bool IsInFile(const SMapDownload& download) { return !download.fileName.empty(); }

void BeginFile(SMapDownload* download, std::string fileName, int packedSize, int realSize) {
    download->fileName = std::move(fileName);
    download->packedSize = packedSize;
    download->realSize = realSize;
    download->received = 0;
    download->buffer.clear();
}

// The client's own name of the packed file the host names, for the step
// the download is at; empty when it takes no such file now.
std::string AcceptPackedFileName(const SMapDownload& download, const std::string& hostName) {
    if (download.step == MAP_STEP_MAP) {
        if (!IsPlainMapName(download.owner->GetDownloadGame().mapName))
            return {};
        for (const char* extension : {PACKED_MAP_EXTENSION, XML_MAP_EXTENSION}) {
            const std::string own = GetMapFileBase(download) + extension;
            if (SameFileName(hostName, own))
                return own;
        }
        return {};
    }
    if (download.step == MAP_STEP_SCRIPT && !download.expectedScript.empty() &&
        SameFileName(hostName, download.expectedScript))
        return download.expectedScript;
    return {};
}

void ReadPackedHeader(SMapDownload* download, const STransferPacket& packet) {
    if (download->step == MAP_STEP_TOTAL || IsInFile(*download))
        return Refuse(download, MAP_REFUSAL_OUT_OF_ORDER);
    std::string own = AcceptPackedFileName(*download, packet.fileName);
    if (own.empty())
        return Refuse(download, MAP_REFUSAL_UNEXPECTED_NAME);
    if (packet.realSize > MAX_MAP_FILE_SIZE || packet.packedSize > GetMaxPackedSize(packet.realSize))
        return Refuse(download, MAP_REFUSAL_SIZE_ABOVE_CAP);
    BeginFile(download, std::move(own), packet.packedSize, packet.realSize);
}

void ReadTextHeader(SMapDownload* download, const STransferPacket& packet) {
    // The script the stored map names comes before the text.
    if (download->step == MAP_STEP_TOTAL || download->step == MAP_STEP_MAP || IsInFile(*download) ||
        (download->step == MAP_STEP_SCRIPT && !download->expectedScript.empty()))
        return Refuse(download, MAP_REFUSAL_OUT_OF_ORDER);
    const std::string own = GetMapTextFileName(GetMapFileBase(*download) + PACKED_MAP_EXTENSION);
    if (download->step == MAP_STEP_DONE || !SameFileName(packet.fileName, own))
        return Refuse(download, MAP_REFUSAL_UNEXPECTED_NAME);
    if (packet.size > MAX_MAP_FILE_SIZE)
        return Refuse(download, MAP_REFUSAL_SIZE_ABOVE_CAP);
    BeginFile(download, own, packet.size, -1);
}

void ReadChunk(SMapDownload* download, const STransferPacket& packet) {
    if (!IsInFile(*download))
        return Refuse(download, MAP_REFUSAL_OUT_OF_ORDER);
    const int size = static_cast<int>(packet.bytes.size());
    if (size > download->packedSize - download->received ||
        size > download->totalSize - download->totalReceived)
        return Refuse(download, MAP_REFUSAL_PAST_ANNOUNCED_SIZE);
    download->buffer.insert(download->buffer.end(), packet.bytes.begin(), packet.bytes.end());
    download->received += size;
    download->totalReceived += size;
    // A total of 0 has nothing to count: the files are all but there.
    int progress = 99;
    if (download->totalSize > 0)
        progress =
            std::min(99, static_cast<int>(int64_t{download->totalReceived} * 100 / download->totalSize));
    ShowProgress(download, progress);
}

// The script the map just stored names, as the client's own load of the map
// will look for it.
std::string FindStoredMapScript(const SMapDownload& download) {
    CMapInfo map;
    SMapTransferData names;
    if (!LoadGameMap(GetCheckedMapName(download), &map, &names))
        return {};
    return names.script.fileName;
}

void StoreFile(SMapDownload* download) {
    if (!IsInFile(*download))
        return Refuse(download, MAP_REFUSAL_OUT_OF_ORDER);
    if (download->received != download->packedSize)
        return Refuse(download, MAP_REFUSAL_SHORT_FILE);
    const bool packed = download->realSize >= 0;
    // A host that could not read a file sends it empty and unpacked; there
    // is nothing to write then, and the checksums at the end tell whether
    // the client's own file serves.
    if (download->packedSize > 0 || (packed && download->realSize > 0)) {
        std::vector<uint8_t> real;
        if (packed && !UnpackMapFile(download->buffer, download->realSize, &real))
            return Refuse(download, MAP_REFUSAL_BAD_PACKED_DATA);
        if (!WriteStagedFile(download, download->fileName, packed ? real : download->buffer))
            return Refuse(download, MAP_REFUSAL_WRITE_FAILED);
        download->mapStaged = download->mapStaged || download->step == MAP_STEP_MAP;
    }
    switch (download->step) {
        case MAP_STEP_MAP:
            download->expectedScript = FindStoredMapScript(*download);
            download->step = MAP_STEP_SCRIPT;
            break;
        case MAP_STEP_SCRIPT:
            download->step = packed ? MAP_STEP_TEXT : MAP_STEP_DONE;
            break;
        default:
            download->step = MAP_STEP_DONE;
            break;
    }
    download->fileName.clear();
    download->buffer.clear();
}

// Loads the map under `mapName` into the game; true when it loads with the
// host's checksums. Otherwise the game keeps the host's and is not loaded.
bool LoadsWithHostCheckSums(SMapDownload* download, const std::string& mapName) {
    SMultiplayerGameInfo& game = download->owner->GetDownloadGame();
    const std::string ownMapName = game.mapName;
    const uint32_t hostMapCheckSum = game.mapCheckSum;
    const uint32_t hostResCheckSum = game.resCheckSum;
    game.mapLoaded = true;
    game.mapName = mapName;
    const bool loaded = download->owner->LoadDownloadedMap();
    game.mapName = ownMapName;
    if (loaded && game.mapCheckSum == hostMapCheckSum && game.resCheckSum == hostResCheckSum)
        return true;
    game.mapCheckSum = hostMapCheckSum;
    game.resCheckSum = hostResCheckSum;
    game.mapLoaded = false;
    return false;
}

void FinishDownload(SMapDownload* download) {
    // The host always ends with the text, empty or not.
    if (IsInFile(*download) || download->step != MAP_STEP_DONE)
        return Refuse(download, MAP_REFUSAL_OUT_OF_ORDER);
    if (!LoadsWithHostCheckSums(download, GetCheckedMapName(*download)))
        return Refuse(download, MAP_REFUSAL_WRONG_CHECKSUMS);
    if (download->mapStaged) {
        // Loaded again from its own name, so that the room knows the map by
        // the files it keeps.
        if (!PlaceStagedFiles(download))
            return Refuse(download, MAP_REFUSAL_WRITE_FAILED);
        const std::string& mapName = download->owner->GetDownloadGame().mapName;
        if (!LoadsWithHostCheckSums(download, mapName))
            return Refuse(download, MAP_REFUSAL_WRONG_CHECKSUMS);
    } else if (!PlaceStagedFiles(download)) {
        return Refuse(download, MAP_REFUSAL_WRITE_FAILED);
    }
    download->owner->MapFilesReceived();
    ShowProgress(download, MAP_RECEIVED);
    StopDownload(download);
}

void ReadTotal(SMapDownload* download, const STransferPacket& packet) {
    if (download->step != MAP_STEP_TOTAL)
        return Refuse(download, MAP_REFUSAL_OUT_OF_ORDER);
    if (packet.totalBytes > GetMaxTotalSize())
        return Refuse(download, MAP_REFUSAL_SIZE_ABOVE_CAP);
    download->totalSize = packet.totalBytes;
    download->totalReceived = 0;
    download->step = MAP_STEP_MAP;
}

void ReadHostPacket(SMapDownload* download, IDataStream* stream) {
    STransferPacket packet;
    if (!ReadTransferPacket(stream, &packet))
        return Refuse(download, MAP_REFUSAL_BAD_PACKET);
    switch (packet.code) {
        case PACKET_MAP_TOTAL_SIZE:
            return ReadTotal(download, packet);
        case PACKET_MAP_PACKED_FILE:
            return ReadPackedHeader(download, packet);
        case PACKET_MAP_TEXT_FILE:
            return ReadTextHeader(download, packet);
        case PACKET_MAP_FILE_PART:
            return ReadChunk(download, packet);
        case PACKET_MAP_FILE_END:
            return StoreFile(download);
        case PACKET_MAP_ALL_SENT:
            return FinishDownload(download);
        default:
            return Refuse(download, MAP_REFUSAL_BAD_PACKET);
    }
}

void SendRequest(SMapDownload* download) {
    if (download->hostPeer == -1)
        return;
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (packet == nullptr)
        return;
    WriteTransferRequest(packet);
    download->netDriver->Send(download->hostPeer, packet);
    ShowProgress(download, 0);
    download->stage = MAP_DOWNLOAD_RECEIVING;
}

void ReceiveFromHost(SMapDownload* download) {
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (packet == nullptr)
        return;
    int kind = 0;
    int peer = 0;
    char address[NET_ADDRESS_TEXT_SIZE];
    // A refusal lets the transport go, which ends the loop.
    while (download->netDriver != nullptr &&
           download->netDriver->Receive(&kind, &peer, address, packet, MAP_TRANSFER_QUEUE)) {
        // Other players are peers too; only the host speaks for the map.
        if (kind != NET_EVENT_DIRECT_PACKET || peer != download->hostPeer)
            continue;
        ReadHostPacket(download, packet);
    }
}

}  // namespace

void StartMapDownload(SMapDownload* download, IMapDownloadOwner* owner, INetDriver* driver) {
    const int hostPeer = download->hostPeer;
    *download = {};
    download->hostPeer = hostPeer;
    download->owner = owner;
    download->netDriver = driver;
    download->stage = MAP_DOWNLOAD_REQUEST;
}

void DropTransferPackets(INetDriver* driver) {
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    int kind = 0;
    int peer = 0;
    char address[NET_ADDRESS_TEXT_SIZE];
    while (driver != nullptr && packet != nullptr &&
           driver->Receive(&kind, &peer, address, packet, MAP_TRANSFER_QUEUE)) {
    }
}

void DropMapDownload(SMapDownload* download) {
    DiscardStagedFiles(download);
    StopDownload(download);
}

void SegmentMapDownload(SMapDownload* download) {
    if (download->netDriver == nullptr || download->owner == nullptr)
        return;
    if (download->stage == MAP_DOWNLOAD_REQUEST)
        SendRequest(download);
    else if (download->stage == MAP_DOWNLOAD_RECEIVING)
        ReceiveFromHost(download);
}
