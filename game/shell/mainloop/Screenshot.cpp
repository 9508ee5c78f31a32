/*
 * Captures the screen into an image and writes it to a numbered file, then tells the player.
 * SaveScreenshot does the capture first, then looks on the disk for a free number, then writes
 * through CreateStreamByPath. AnnounceScreenshot gets only the number and builds the name again,
 * so the pattern in the two functions must stay the same.
 */
#include "game/shell/mainloop/Screenshot.h"

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "game/shell/mainloop/StreamByPath.h"
#include "game/shell/startup/StartupLogs.h"
#include "game/shell/startup/UnicodeString.h"
#include "gfx/IGFX.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStream.h"
#include "outside/image/IImage.h"
#include "outside/image/IImageProcessor.h"
#include "platform/win32/Files.h"

namespace {

constexpr const char* SCREENSHOT_TEXT = "textes\\strings\\screenshot";
constexpr uint32_t SCREENSHOT_LINE_COLOR = 0xFF00FF00;

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void AnnounceScreenshot(int number) {
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    IText* text = texts != nullptr ? texts->GetText(SCREENSHOT_TEXT) : nullptr;
    // The file is already written by now, so a lacking text or console costs the player only the
    // message.
    if (text == nullptr || console == nullptr)
        return;
    const std::wstring line =
        text->GetText() + ToUnicodeString(FormatString(" screenshots\\shot%.4d.tga", number));
    console->WriteW(CHANNEL_CHAT, line.c_str(), SCREENSHOT_LINE_COLOR, false);
}

}  // namespace

void SaveScreenshot(IGFX* gfx, const std::string& gameFolder, int& counter) {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    if (gfx == nullptr || images == nullptr)
        return;
    RECT screen = {};
    gfx->GetScreenRect(&screen);
    CRefPtr<IImage> image = images->CreateImage(screen.right - screen.left, screen.bottom - screen.top);
    if (!image || !gfx->TakeScreenshot(image))
        return;
    std::string path;
    // With the counter at 7 and shots 7 and 8 on the disk, the loop stops at 9; the increment at
    // the end leaves 10, so the next shot starts beyond it.
    for (;; ++counter) {
        path = FormatString("%sscreenshots\\shot%.4d.tga", gameFolder.c_str(), counter);
        if (!FileExists(path))
            break;
    }
    CRefPtr<IDataStream> stream = CreateStreamByPath(path.c_str());
    // Telling the player of a file that could not be written would send
    // them looking for a screenshot that is not there.
    if (stream && images->SaveTGA(stream, image))
        AnnounceScreenshot(counter);
    ++counter;
}
