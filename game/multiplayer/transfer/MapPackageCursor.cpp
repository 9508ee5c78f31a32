/*
 * A small state machine walks one peer through the package, one packet a call: nStep picks the
 * kind of packet and nFile the file it belongs to. After a file's end the cursor turns to the next
 * file's header, or to the closing packet when none is left. It holds only its place, not the
 * bytes, which it looks up again in the transfer at each call.
 */
#include "game/multiplayer/transfer/MapPackageCursor.h"

#include <algorithm>

#include "game/multiplayer/protocol/TransferPackets.h"

namespace {

int SizeOf(std::span<const uint8_t> bytes) { return static_cast<int>(bytes.size()); }

}  // namespace

void CMapPackageCursor::WriteNext(IDataStream* packet, const SMapTransferData& transfer) {
    const std::span<const uint8_t> bytes = FileBytes(transfer, nFile);
    switch (nStep) {
        case STEP_TOTAL:
            // Counts the bytes as they are sent, so the map and script enter with their packed
            // sizes, not their real ones.
            WriteTransferTotal(packet, SizeOf(transfer.map.bytes) + SizeOf(transfer.script.bytes) +
                                           SizeOf(transfer.textBytes));
            nStep = STEP_HEADER;
            return;
        case STEP_HEADER:
            if (nFile == FILE_TEXT) {
                WriteTextHeader(packet, transfer.textFileName, SizeOf(bytes));
            } else {
                const SPackedFile& file = nFile == FILE_MAP ? transfer.map : transfer.script;
                WriteFileHeader(packet, file.fileName, SizeOf(bytes), file.realSize);
            }
            nSent = 0;
            // An empty file, such as one that failed to pack, gets its header and then its end,
            // with no chunk between.
            nStep = bytes.empty() ? STEP_END : STEP_CHUNK;
            return;
        case STEP_CHUNK: {
            // nSent is below the file's size whenever this step runs, so the subtraction cannot
            // wrap and a chunk is never empty.
            const size_t chunk = std::min<size_t>(MAX_FILE_CHUNK, bytes.size() - nSent);
            WriteFileChunk(packet, bytes.subspan(nSent, chunk));
            nSent += chunk;
            nStep = nSent < bytes.size() ? STEP_CHUNK : STEP_END;
            return;
        }
        case STEP_END:
            WriteFileEnd(packet);
            nFile = NextFile(transfer, nFile);
            nStep = nFile == FILE_NONE ? STEP_LAST : STEP_HEADER;
            return;
        case STEP_LAST:
            WriteTransferDone(packet);
            nStep = STEP_DONE;
            return;
        case STEP_DONE:
            return;
    }
}

std::span<const uint8_t> CMapPackageCursor::FileBytes(const SMapTransferData& transfer, int file) {
    switch (file) {
        case FILE_MAP:
            return transfer.map.bytes;
        case FILE_SCRIPT:
            return transfer.script.bytes;
        case FILE_TEXT:
            return transfer.textBytes;
        default:
            return {};
    }
}

int CMapPackageCursor::NextFile(const SMapTransferData& transfer, int file) {
    // The script's name decides, not its bytes: a named script that packed to nothing still gets
    // its header and end.
    if (file == FILE_MAP && !transfer.script.fileName.empty())
        return FILE_SCRIPT;
    return file == FILE_TEXT ? FILE_NONE : FILE_TEXT;
}
