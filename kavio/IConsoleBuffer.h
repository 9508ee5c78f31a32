#pragma once
// The console buffer: the system's message board, registered by Kavio as
// singleton -2. Writers append lines of text, each with an ARGB colour, to
// numbered channels; whoever shows or consumes a channel reads its lines back
// oldest first, each once, until a read answers null. A channel may be named,
// and may be declared a duplicate source so that every line written to it is
// also written to other channels. The buffer also keeps a log file name and,
// per channel, the lines that a writer flagged for the log.

#include <cstdint>

#include "base/RefCount.h"

class IConsoleBuffer : public IRefCount {
public:
    // Runs one command of ';'-separated parts: "name;<channel>;<name>",
    // "dublicate;<source>;<target>[;<target>...]" or "logfile;<file name>".
    // False when the command has too few parts for its kind (or fewer than
    // two); true otherwise, also for an unknown kind, which changes nothing.
    virtual bool Configure(const char* command) = 0;
    // Appends the line to the channel, to its log queue when `log` is set, and
    // to each duplicate target of the channel (never to their log queues, and
    // never on to their own targets). A null text writes nothing.
    virtual void WriteW(int channel, const wchar_t* text, uint32_t color, bool log) = 0;
    // WriteW of the text converted from the code page.
    virtual void Write(int channel, const char* text, uint32_t color, bool log) = 0;
    // Takes the channel's oldest line: its colour goes to `color` (may be
    // null) and its text is returned, valid until the next ReadW or Read of
    // any channel. Null when the channel has no line.
    virtual const wchar_t* ReadW(int channel, uint32_t* color) = 0;
    // ReadW converted to the code page, with the same lifetime.
    virtual const char* Read(int channel, uint32_t* color) = 0;
    // True; writes nothing anywhere.
    virtual bool Flush(int channel) = 0;

protected:
    ~IConsoleBuffer() = default;
};
