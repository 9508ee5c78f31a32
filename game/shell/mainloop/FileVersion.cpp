/*
 * Reads a file's fixed version record through the Windows version functions and formats its
 * product version; a failure at any step gives the unknown text.
 */
#include "game/shell/mainloop/FileVersion.h"

#include <vector>

#include "base/StringFormat.h"
#include "platform/win32/VersionInfo.h"

namespace {

constexpr const char* UNKNOWN_VERSION = "\"UNKNOWN\"";

int HighPart(DWORD word) { return static_cast<int>(word >> 16); }
int LowPart(DWORD word) { return static_cast<int>(word & 0xFFFF); }

}  // namespace

std::string GetProductVersionText(const std::string& path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0)
        return UNKNOWN_VERSION;
    std::vector<BYTE> block(size);
    LPVOID value = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(path.c_str(), handle, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return UNKNOWN_VERSION;
    // The record lies inside the block, so the block must outlive this pointer.
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    return FormatString("%d.%d.%d.%d", HighPart(info->dwProductVersionMS), LowPart(info->dwProductVersionMS),
                        HighPart(info->dwProductVersionLS), LowPart(info->dwProductVersionLS));
}
