/*
 * Holds INI text in memory as ordered sections of ordered entries, with hash maps from names to
 * positions for lookup. Both Open methods feed Parse through a small read callback; Parse cuts the
 * blocks into lines and ParseLine files each one under the current section. Getters look values up
 * without adding anything, except GetEntryNames, while the setters all go through SetString, which
 * marks the table as changed. The destructor then formats a changed table and rewrites its file.
 */
#include "kavio/ini/IniFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/StringFormat.h"
#include "kavio/IDataStream.h"
#include "kavio/xml/DataTableBuffers.h"
#include "kavio/xml/XMLValueText.h"
#include "platform/crt/Stdio.h"

namespace {

constexpr char WHITESPACE[] = " \t\n\r";
// Line ends as a Windows program's text-mode stream writes them; NCrt::fopen
// has no text mode to add the carriage returns.
constexpr char LINE_END[] = "\r\n";
// The text is read a block at a time, so that only one line is held at once.
constexpr size_t READ_BLOCK = 0x10000;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(WHITESPACE);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(WHITESPACE) - first + 1);
}

std::string_view SectionName(std::string_view line) {
    // For "[]" the first character that is not '[' is at 1 and the last that is not ']' is at 0,
    // so the crossed positions mean an empty name.
    const size_t first = line.find_first_not_of('[');
    const size_t last = line.find_last_not_of(']');
    if (first == std::string_view::npos || last == std::string_view::npos || last < first)
        return {};
    return line.substr(first, last - first + 1);
}

}  // namespace

CIniFile::~CIniFile() {
    // A table read from a stream has no path, so even after a setter it writes nothing.
    if (!bModified || sPath.empty())
        return;
    std::FILE* file = NCrt::fopen(sPath.c_str(), "wt");
    if (file == nullptr)
        return;
    const std::string text = Format();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

bool CIniFile::Open(const char* filePath, int openMode) {
    // The path is stored before the file is opened, so a table whose file does not exist yet can
    // still create it when destroyed.
    sPath = filePath != nullptr ? filePath : "";
    nMode = openMode;
    std::FILE* file = NCrt::fopen(sPath.c_str(), "rt");
    if (file == nullptr)
        return false;
    Parse([file](char* buffer, size_t capacity) { return std::fread(buffer, 1, capacity, file); });
    std::fclose(file);
    return true;
}

bool CIniFile::Open(IDataStream* stream) {
    if (stream == nullptr)
        return false;
    const int size = stream->GetSize();
    if (size <= 0)
        return false;
    size_t left = static_cast<size_t>(size);
    const size_t read = Parse([stream, &left](char* buffer, size_t capacity) -> size_t {
        // Requests are capped by what remains of the size taken at the start, so the callback
        // answers 0 and ends Parse once that many bytes are read, even if the stream could give
        // more.
        const size_t asked = std::min(capacity, left);
        const int got = asked > 0 ? stream->Read(buffer, static_cast<int>(asked)) : 0;
        // A negative result counts as the end, and one above the request is cut down, which keeps
        // the subtraction from left from wrapping.
        const size_t taken = got > 0 ? std::min(static_cast<size_t>(got), asked) : 0;
        left -= taken;
        return taken;
    });
    if (read == 0)
        return false;
    nMode = 1;
    return true;
}

size_t CIniFile::Parse(const std::function<size_t(char* buffer, size_t capacity)>& read) {
    std::vector<char> block(READ_BLOCK);
    std::string line;
    std::string section;
    size_t total = 0;
    while (const size_t got = read(block.data(), block.size())) {
        total += got;
        const char* start = block.data();
        const char* const end = start + got;
        while (const void* found = std::memchr(start, '\n', static_cast<size_t>(end - start))) {
            const char* const feed = static_cast<const char*>(found);
            // An empty carry means the line lies whole in this block and can be parsed in place
            // without a copy. Otherwise its beginning came from earlier blocks and is joined
            // first: "a=1" split as "a" and "=1" is still one entry.
            if (line.empty()) {
                ParseLine(std::string_view(start, static_cast<size_t>(feed - start)), section);
            } else {
                line.append(start, feed);
                ParseLine(line, section);
                line.clear();
            }
            start = feed + 1;
        }
        // The unfinished tail must be copied, since the next read overwrites the block.
        line.append(start, end);
    }
    // The last line may lack a line feed; when the text did end in one, the line is empty here and
    // ParseLine skips it.
    ParseLine(line, section);
    return total;
}

void CIniFile::ParseLine(std::string_view raw, std::string& section) {
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line[0] == ';')
        return;
    if (line[0] == '[' && line.back() == ']') {
        // A header with an empty name clears the current section, so the entries below it are
        // dropped until the next named header.
        section = SectionName(line);
        if (!section.empty())
            GetOrAddSection(section);
        return;
    }
    const size_t equals = line.find('=');
    // Only the first '=' splits: "a = b = c" gives key "a" and value "b = c".
    const std::string key(equals == std::string_view::npos ? line : Trimmed(line.substr(0, equals)));
    const std::string_view value = equals == std::string_view::npos ? line : Trimmed(line.substr(equals + 1));
    if (section.empty() || key.empty() || value.empty())
        return;
    SSection& record = GetOrAddSection(section);
    // The index offered is the place the new entry is about to take, so map and vector agree only
    // if the append follows at once. For a known key the map is unchanged and the old place gets
    // the new value.
    const auto [found, added] = record.keys.try_emplace(key, record.entries.size());
    if (added)
        record.entries.emplace_back(key, value);
    else
        record.entries[found->second].second = value;
}

std::string CIniFile::Format() const {
    std::string text;
    // Only sections and entries are held in memory, so comment lines of the original file do not
    // come back in the written text.
    for (const SSection& section : vSections) {
        text += LINE_END + ("[" + section.name + "]") + LINE_END;
        for (const auto& [key, value] : section.entries)
            text += key + "=" + value + LINE_END;
    }
    return text;
}

CIniFile::SSection& CIniFile::GetOrAddSection(const std::string& name) {
    // Positions stay valid because sections are appended and never removed; ClearRow only empties
    // them. The returned reference, however, lasts only until another section is added, which may
    // move the vector.
    const auto [found, added] = mSectionIndex.try_emplace(name, vSections.size());
    if (added)
        vSections.push_back({name, {}, {}});
    return vSections[found->second];
}

const std::string* CIniFile::FindValue(const char* row, const char* entry) const {
    if (row == nullptr || entry == nullptr)
        return nullptr;
    const auto section = mSectionIndex.find(row);
    if (section == mSectionIndex.end())
        return nullptr;
    const SSection& record = vSections[section->second];
    const auto key = record.keys.find(entry);
    // The pointer goes into the table's own entries, so it must be used before the table changes.
    return key == record.keys.end() ? nullptr : &record.entries[key->second].second;
}

int CIniFile::GetRowNames(char* buffer, int size) {
    std::vector<std::string> names;
    for (const SSection& section : vSections)
        names.push_back(section.name);
    return WriteNameList(names, buffer, size);
}

int CIniFile::GetEntryNames(const char* row, char* buffer, int size) {
    std::vector<std::string> names;
    if (row != nullptr) {
        // This may add a section but does not mark the table as changed, so asking for names alone
        // never causes a write.
        for (const auto& entry : GetOrAddSection(row).entries)
            names.push_back(entry.first);
    }
    return WriteNameList(names, buffer, size);
}

void CIniFile::ClearRow(const char* row) {
    if (row == nullptr)
        return;
    const auto section = mSectionIndex.find(row);
    if (section == mSectionIndex.end())
        return;
    // Entries and keys must be emptied together, or a leftover index would point past the end of
    // the entries. The change flag stays as it is, yet a later setter makes the write-back include
    // the cleared state.
    vSections[section->second].entries.clear();
    vSections[section->second].keys.clear();
}

int CIniFile::GetInt(const char* row, const char* entry, int defaultValue) {
    const std::string* value = FindValue(row, entry);
    // The default serves only a missing entry; a value without a number reads as 0.
    return value != nullptr ? ScanDecimal(value->c_str()) : defaultValue;
}

double CIniFile::GetDouble(const char* row, const char* entry, double defaultValue) {
    const std::string* value = FindValue(row, entry);
    return value != nullptr ? ScanDouble(value->c_str()) : defaultValue;
}

const char* CIniFile::GetString(const char* row, const char* entry, const char* defaultValue, char* buffer,
                                int size) {
    const std::string* value = FindValue(row, entry);
    // A null default becomes empty text, since a std::string cannot be built from a null pointer.
    return CopyToBuffer(value != nullptr ? *value : std::string(defaultValue ? defaultValue : ""), buffer,
                        size);
}

int CIniFile::GetRawData(const char* /*row*/, const char* /*entry*/, void* /*buffer*/, int /*size*/) {
    return 0;
}

void CIniFile::SetInt(const char* row, const char* entry, int value) {
    SetString(row, entry, FormatString("%d", value).c_str());
}

void CIniFile::SetDouble(const char* row, const char* entry, double value) {
    // "%g" keeps six significant digits, so 0.1234567 is stored as "0.123457" and reads back as
    // that.
    SetString(row, entry, FormatString("%g", value).c_str());
}

void CIniFile::SetString(const char* row, const char* entry, const char* value) {
    if (row == nullptr || entry == nullptr)
        return;
    // Set without comparing values, so storing the same text again also causes a write-back.
    bModified = true;
    SSection& section = GetOrAddSection(row);
    const std::string text = value != nullptr ? value : "";
    const auto [found, added] = section.keys.try_emplace(entry, section.entries.size());
    if (added)
        section.entries.emplace_back(entry, text);
    else
        section.entries[found->second].second = text;
}

void CIniFile::SetRawData(const char* /*row*/, const char* /*entry*/, const void* /*data*/, int /*size*/) {}

IDataTable* CreateIniFile(IDataStream* stream) {
    CIniFile* table = new CIniFile;
    if (table->Open(stream))
        return table;
    // The new table has count 0 and no other holder, so it is deleted directly; being unchanged,
    // it writes nothing.
    delete table;
    return nullptr;
}

IDataTable* CreateIniFile(const char* path, int mode, bool mustExist) {
    CIniFile* table = new CIniFile;
    // Open must run even when the file is optional, because it also stores the path for the
    // write-back.
    if (table->Open(path, mode) || !mustExist)
        return table;
    delete table;
    return nullptr;
}
