#pragma once
// The console buffer behind IConsoleBuffer, created by the registry. Any
// thread may write, read or flush: one lock keeps the channels whole, and a
// line keeps its place among the lines of other threads. The text a read
// returns lives in one buffer for all threads, so channels are read by one
// thread, the main one.

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "kavio/IConsoleBuffer.h"

struct SConsoleLine {
    std::wstring text;
    uint32_t color;
};

class CConsoleBuffer : public CTRefCount<IConsoleBuffer> {
public:
    // The most characters a channel keeps unread: a channel that nobody
    // reads, chat lines from other players among them, keeps its newest
    // lines only.
    static constexpr size_t MAX_UNREAD_CHARACTERS = 1 << 20;

    CConsoleBuffer();
    ~CConsoleBuffer() override;

    bool Configure(const char* command) override;
    void WriteW(int channel, const wchar_t* text, uint32_t color, bool log) override;
    void Write(int channel, const char* text, uint32_t color, bool log) override;
    const wchar_t* ReadW(int channel, uint32_t* color) override;
    const char* Read(int channel, uint32_t* color) override;
    bool Flush(int channel) override;

    // What the commands set, for whoever shows the channels: the channel's
    // name or null, and the log file name.
    const char* GetChannelName(int channel) const;
    const std::string& GetLogFileName() const { return sLogFileName; }
    // The lines written to the channel with the log flag; null when none were.
    // Valid while no other thread writes.
    const std::deque<SConsoleLine>* GetLogLines(int channel) const;

protected:
    void ClearContents() override;

private:
    using CLines = std::deque<SConsoleLine>;
    // A channel's unread lines and their characters.
    struct SUnread {
        CLines lines;
        size_t characters = 0;
    };
    // Adds the line to the channel's unread ones; the oldest go while they
    // hold more than MAX_UNREAD_CHARACTERS.
    void Queue(int channel, const SConsoleLine& line);

    // ReadW's work, under the lock.
    const wchar_t* TakeLine(int channel, uint32_t* color);

    mutable std::mutex oLock;
    std::unordered_map<int, SUnread> mQueues;
    std::unordered_map<int, std::string> mNames;
    std::unordered_map<int, CLines> mLogQueues;
    std::unordered_map<int, std::vector<int>> mDuplicates;
    std::wstring sWideReadBuffer;
    std::string sNarrowReadBuffer;
    std::string sLogFileName;
};
