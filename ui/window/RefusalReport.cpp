/*
 * Writes a line to the console in red when that singleton exists, and to the debug trace either
 * way, which adds the line break.
 */
#include "ui/window/RefusalReport.h"

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "kavio/IConsoleBuffer.h"

namespace {

constexpr int FEEDBACK_CHANNEL = 2;
constexpr uint32_t REFUSED_COLOR = 0xFFFF0000;

}  // namespace

void ReportRefusal(const std::string& line) {
    if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
        console->Write(FEEDBACK_CHANNEL, line.c_str(), REFUSED_COLOR, false);
    DebugTrace("%s\n", line.c_str());
}
