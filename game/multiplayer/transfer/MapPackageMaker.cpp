/*
 * Drives one file packer at a time across calls: nFile says which file is in work, NextPacker
 * opens the way to the next one and Store moves the finished bytes into the transfer. A null
 * packer after the first call means that no file is left, and the transfer is then marked packed.
 */
#include "game/multiplayer/transfer/MapPackageMaker.h"

namespace {

enum EPackageFile { PACKAGE_MAP, PACKAGE_SCRIPT, PACKAGE_TEXT };

}  // namespace

bool CMapPackageMaker::PrepareMapTransfer(SMapTransferData* transfer, Clock::time_point deadline) {
    nStepBytes = 0;
    if (transfer->packed)
        return true;
    if (!bBegun) {
        bBegun = true;
        pPacker = NextPacker(*transfer);
    }
    while (pPacker != nullptr) {
        nStepBytes += pPacker->PackSlice();
        if (pPacker->IsDone()) {
            // Store picks the destination by nFile, so it must run before the increment.
            Store(transfer);
            ++nFile;
            pPacker = NextPacker(*transfer);
        }
        if (Clock::now() >= deadline)
            break;
    }
    // When the deadline ends the loop inside a file, the packer stays and the next call goes on
    // from its next slice.
    transfer->packed = pPacker == nullptr;
    return transfer->packed;
}

std::unique_ptr<CMapFilePacker> CMapPackageMaker::NextPacker(const SMapTransferData& transfer) {
    // A map without script has no script file to send.
    if (nFile == PACKAGE_SCRIPT && transfer.script.fileName.empty())
        ++nFile;
    if (nFile == PACKAGE_MAP)
        return std::make_unique<CMapFilePacker>(transfer.map.fileName, true, nSliceSize);
    if (nFile == PACKAGE_SCRIPT)
        return std::make_unique<CMapFilePacker>(transfer.script.fileName, true, nSliceSize);
    if (nFile == PACKAGE_TEXT)
        return std::make_unique<CMapFilePacker>(transfer.textFileName, false, nSliceSize);
    return nullptr;
}

void CMapPackageMaker::Store(SMapTransferData* transfer) {
    if (nFile == PACKAGE_TEXT) {
        transfer->textBytes = pPacker->TakeBytes();
        return;
    }
    SPackedFile& file = nFile == PACKAGE_MAP ? transfer->map : transfer->script;
    // A failed file leaves no bytes and a real size of 0 here, and the package is still completed
    // with the other files.
    file.bytes = pPacker->TakeBytes();
    file.realSize = pPacker->GetRealSize();
}
