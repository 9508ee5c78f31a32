#pragma once
// INI text as a settings table: sections are the rows; "key=value" lines
// under a "[section]" header are the entries. Sections and the keys of each
// section keep the order of their first appearance; names and keys compare
// byte for byte. A table opened from a file writes the whole file back when
// its last reference goes, if anything was set; a table read from a stream
// never writes.
//
// Reading: lines are trimmed of spaces, tabs and line ends; empty lines and
// lines starting with ';' are skipped; "[name]" starts (or continues) a
// section, every leading '[' and trailing ']' stripped; any other line is an
// entry split at its first '=' (a line without one is both key and value),
// kept only when its section, key and value are non-empty. A later value of a
// key replaces the earlier one in its place.
//
// Reading takes the text a block at a time and handles each line as its line
// feed arrives, so a file of any length costs its longest line, not its size.
// Lines may end in "\n" or "\r\n".
//
// Writing: "\r\n[section]\r\n", then "key=value\r\n" for each entry: the line
// ends a Windows program's text-mode stream writes.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/RefCount.h"
#include "kavio/IDataTable.h"

class IDataStream;

class CIniFile : public CTRefCount<IDataTable> {
public:
    ~CIniFile() override;

    // Reads the file at path (Windows spelling) and keeps the path for the
    // write-back. False when the file cannot be opened.
    bool Open(const char* path, int mode);
    // Reads GetSize() bytes from the stream's current position. False when
    // there are none.
    bool Open(IDataStream* stream);

    int GetRowNames(char* buffer, int size) override;
    // A missing section is added, empty, at the end; its list is empty.
    int GetEntryNames(const char* row, char* buffer, int size) override;
    // Empties an existing section, which stays; not a change to write back.
    void ClearRow(const char* row) override;
    // atoi and atof of the value (C locale); the default when missing.
    int GetInt(const char* row, const char* entry, int defaultValue) override;
    double GetDouble(const char* row, const char* entry, double defaultValue) override;
    const char* GetString(const char* row, const char* entry, const char* defaultValue, char* buffer,
                          int size) override;
    // Raw bytes are not kept in INI text: 0, nothing delivered.
    int GetRawData(const char* row, const char* entry, void* buffer, int size) override;
    // "%d" and "%g" of the value, stored as SetString does.
    void SetInt(const char* row, const char* entry, int value) override;
    void SetDouble(const char* row, const char* entry, double value) override;
    // Adds the section and the key at their ends when missing.
    void SetString(const char* row, const char* entry, const char* value) override;
    // Does nothing.
    void SetRawData(const char* row, const char* entry, const void* data, int size) override;

private:
    struct SSection {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::unordered_map<std::string, size_t> keys;
    };

    // Reads blocks through `read` (the bytes it gave, 0 at the end) and
    // handles each line as soon as it is whole; answers the bytes read.
    size_t Parse(const std::function<size_t(char* buffer, size_t capacity)>& read);
    // Applies one line; `section` is the current section, changed by a header.
    void ParseLine(std::string_view line, std::string& section);
    std::string Format() const;
    SSection& GetOrAddSection(const std::string& name);
    const std::string* FindValue(const char* row, const char* entry) const;

    std::string sPath;
    int nMode = 0;
    std::vector<SSection> vSections;
    std::unordered_map<std::string, size_t> mSectionIndex;
    bool bModified = false;
};

// A new table (count 0) read from the stream; null when nothing could be read.
IDataTable* CreateIniFile(IDataStream* stream);
// A new table (count 0) read from the file. When the file cannot be opened:
// null if it must exist, else an empty table that writes the file when changed.
IDataTable* CreateIniFile(const char* path, int mode, bool mustExist);
