/*
 * Keeps coloured text lines in memory per numbered channel until a reader takes them, oldest
 * first. A write goes into the channel's unread queue, into the queues of its duplicate targets
 * and, on request, into a separate log that reading doesn't consume. Text commands set up
 * duplicates, channel names and the log file name. One lock guards all of this state, and both
 * read calls share the buffers behind the pointers they return.
 */
#include "kavio/services/ConsoleBuffer.h"

#include "base/StringFormat.h"
#include "base/Strings.h"
#include "base/WideText.h"

namespace {

constexpr size_t INITIAL_CHANNELS = 100;

template <class Map>
void Recreate(Map& map) {
    map = Map(INITIAL_CHANNELS);
}

}  // namespace

CConsoleBuffer::CConsoleBuffer() { ClearContents(); }

CConsoleBuffer::~CConsoleBuffer() { Flush(-1); }

// Drops the configured names, duplicates and log file name along with the lines.
void CConsoleBuffer::ClearContents() {
    const std::lock_guard guard(oLock);
    Recreate(mQueues);
    Recreate(mNames);
    Recreate(mLogQueues);
    Recreate(mDuplicates);
    sWideReadBuffer = std::wstring();
    sNarrowReadBuffer = std::string();
    sLogFileName = std::string();
}

bool CConsoleBuffer::Configure(const char* command) {
    if (command == nullptr)
        return false;
    std::vector<std::string> parts;
    SplitString(command, parts, ';');
    if (parts.size() < 2)
        return false;
    const std::lock_guard guard(oLock);
    const std::string& kind = parts[0];
    // "dublicate;1;2;3" makes lines written to channel 1 appear in 2 and 3 as well. Repeating the
    // command adds targets, so one listed twice gets each line twice.
    if (kind == "dublicate") {
        if (parts.size() < 3)
            return false;
        std::vector<int>& targets = mDuplicates[ParseInt(parts[1].c_str())];
        for (size_t i = 2; i < parts.size(); ++i)
            targets.push_back(ParseInt(parts[i].c_str()));
    } else if (kind == "name") {
        if (parts.size() < 3)
            return false;
        mNames[ParseInt(parts[1].c_str())] = parts[2];
    } else if (kind == "logfile") {
        sLogFileName = parts[1];
    }
    return true;
}

void CConsoleBuffer::WriteW(int channel, const wchar_t* text, uint32_t color, bool log) {
    if (text == nullptr)
        return;
    const SConsoleLine line = {text, color};
    const std::lock_guard guard(oLock);
    Queue(channel, line);
    if (log)
        mLogQueues[channel].push_back(line);
    // One level only: a target's own targets get nothing.
    const auto targets = mDuplicates.find(channel);
    if (targets == mDuplicates.end())
        return;
    for (int target : targets->second)
        Queue(target, line);
}

// Expects the caller to hold oLock.
void CConsoleBuffer::Queue(int channel, const SConsoleLine& line) {
    SUnread& unread = mQueues[channel];
    unread.lines.push_back(line);
    unread.characters += line.text.size();
    // The oldest lines go first, but the newest stays even when it alone exceeds the limit. Were
    // the limit 10, a line of 6 followed by one of 5 would make 11, so the 6 goes.
    while (unread.characters > MAX_UNREAD_CHARACTERS && unread.lines.size() > 1) {
        unread.characters -= unread.lines.front().text.size();
        unread.lines.pop_front();
    }
}

void CConsoleBuffer::Write(int channel, const char* text, uint32_t color, bool log) {
    if (text == nullptr)
        return;
    std::wstring wide;
    ToUnicode(wide, text);
    WriteW(channel, wide.c_str(), color, log);
}

const wchar_t* CConsoleBuffer::ReadW(int channel, uint32_t* color) {
    const std::lock_guard guard(oLock);
    return TakeLine(channel, color);
}

// Expects oLock to be held. The returned text lasts until the next line is taken from whichever
// channel, by Read or ReadW.
const wchar_t* CConsoleBuffer::TakeLine(int channel, uint32_t* color) {
    SUnread& unread = mQueues[channel];
    if (unread.lines.empty())
        return nullptr;
    // Must precede the move, which leaves the line's text with an unspecified size.
    unread.characters -= unread.lines.front().text.size();
    sWideReadBuffer = std::move(unread.lines.front().text);
    if (color != nullptr)
        *color = unread.lines.front().color;
    unread.lines.pop_front();
    return sWideReadBuffer.c_str();
}

const char* CConsoleBuffer::Read(int channel, uint32_t* color) {
    const std::lock_guard guard(oLock);
    const wchar_t* wide = TakeLine(channel, color);
    if (wide == nullptr)
        return nullptr;
    ToMBCS(sNarrowReadBuffer, wide);
    return sNarrowReadBuffer.c_str();
}

bool CConsoleBuffer::Flush(int /*channel*/) {
    const std::lock_guard guard(oLock);
    return true;
}

const char* CConsoleBuffer::GetChannelName(int channel) const {
    const std::lock_guard guard(oLock);
    const auto found = mNames.find(channel);
    return found == mNames.end() ? nullptr : found->second.c_str();
}

// Hands out the live queue, not a copy: later logged writes extend it and ClearContents
// invalidates it.
const std::deque<SConsoleLine>* CConsoleBuffer::GetLogLines(int channel) const {
    const std::lock_guard guard(oLock);
    const auto found = mLogQueues.find(channel);
    return found == mLogQueues.end() ? nullptr : &found->second;
}
