#include "game/multiplayer/transfer/MapTransferHost.h"

#include <algorithm>
#include <span>

#include "base/KavioBinding.h"
#include "game/multiplayer/protocol/TransferPackets.h"

namespace {

// Sends the file's bytes as packets 34, then packet 36.
template <class Send>
bool SendFileBody(IDataStream* packet, std::span<const uint8_t> bytes, Send send) {
    for (size_t sent = 0; sent < bytes.size(); sent += MAX_FILE_CHUNK) {
        WriteFileChunk(packet, bytes.subspan(sent, std::min<size_t>(MAX_FILE_CHUNK, bytes.size() - sent)));
        if (!send())
            return false;
    }
    WriteFileEnd(packet);
    return send();
}

}  // namespace

bool SendMapFiles(INetDriver* driver, int peer, const SMapTransferData& transfer) {
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (packet == nullptr)
        return false;
    const auto send = [&] { return driver->Send(peer, packet); };
    const auto packedSize = [](const SPackedFile& file) { return static_cast<int>(file.bytes.size()); };

    WriteTransferTotal(packet, packedSize(transfer.map) + packedSize(transfer.script) +
                                   static_cast<int>(transfer.textBytes.size()));
    if (!send())
        return false;
    for (const SPackedFile* file : {&transfer.map, &transfer.script}) {
        if (file == &transfer.script && file->fileName.empty())
            continue;
        WriteFileHeader(packet, file->fileName, packedSize(*file), file->realSize);
        if (!send() || !SendFileBody(packet, file->bytes, send))
            return false;
    }
    WriteTextHeader(packet, transfer.textFileName, static_cast<int>(transfer.textBytes.size()));
    if (!send() || !SendFileBody(packet, transfer.textBytes, send))
        return false;
    WriteTransferDone(packet);
    return send();
}

void CMapTransferHost::AnswerRequests(INetDriver* driver, SMapTransferData* transfer,
                                      const std::function<bool(int peer)>& takeRequest,
                                      CMapPackageMaker::Clock::time_point deadline) {
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (driver == nullptr || packet == nullptr)
        return;
    int kind = 0;
    int peer = 0;
    char address[NET_ADDRESS_TEXT_SIZE];
    while (driver->Receive(&kind, &peer, address, packet, MAP_TRANSFER_QUEUE)) {
        STransferPacket request;
        if (kind == NET_EVENT_DIRECT_PACKET && ReadTransferPacket(packet, &request) &&
            request.code == PACKET_MAP_REQUEST && takeRequest(peer))
            vWaiting.push_back(peer);
    }
    if (vWaiting.empty() && !oMaker.HasBegun())
        return;
    if (!oMaker.PrepareMapTransfer(transfer, deadline))
        return;
    // A peer that left meanwhile takes nothing: its first packet fails.
    for (int waiting : vWaiting)
        SendMapFiles(driver, waiting, *transfer);
    vWaiting.clear();
}
