/*
 * Turns the registry's text file into keys and values in memory and back. Load goes line by line:
 * a header line chooses the current key, and the value lines below it are added to that key until
 * the next header. Save writes all records to a temporary file and renames it over the store.
 * Escape and Unescape, like FormatValue and ParseValue, are pairs: a change to what one writes
 * needs a matching change in what the other reads. A writer must hold CRegistryStoreLock from
 * before Load until after Save, or a change saved in between is lost.
 */
#include "platform/win32/RegistryStore.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/win32/Registry.h"

namespace {

// Escapes the characters that end a header or a quoted text, and control bytes too, so a line
// break in a value cannot split its line: a newline becomes "\x0a".
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"' || c == ']') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof(hex), "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the escaped text from `pos` up to (not including) the `end` character,
// leaving `pos` on it; false when the text is malformed or never ends.
bool Unescape(const std::string& line, size_t& pos, char end, std::string* out) {
    while (pos < line.size() && line[pos] != end) {
        char c = line[pos++];
        if (c == '\\') {
            if (pos >= line.size())
                return false;
            // Any character but 'x' after a backslash stands for itself. A real backslash followed
            // by an x is written "\\x", so it is not mistaken for a hex byte.
            c = line[pos++];
            if (c == 'x') {
                if (pos + 2 > line.size() || HexDigit(line[pos]) < 0 || HexDigit(line[pos + 1]) < 0)
                    return false;
                c = static_cast<char>(HexDigit(line[pos]) * 16 + HexDigit(line[pos + 1]));
                pos += 2;
            }
        }
        *out += c;
    }
    return pos < line.size();
}

// Text without its terminating zero, or a REG_DWORD that is not 4 bytes long, falls through to the
// hex form, which keeps type and bytes exactly.
std::string FormatValue(const SRegistryValue& value) {
    std::string text = '"' + Escape(value.name) + "\"=";
    if (value.type == REG_SZ && !value.data.empty() && value.data.back() == '\0')
        return text + "sz:\"" + Escape(value.data.substr(0, value.data.size() - 1)) + '"';
    if (value.type == REG_DWORD && value.data.size() == 4) {
        uint32_t number;
        std::memcpy(&number, value.data.data(), 4);
        char hex[9];
        std::snprintf(hex, sizeof(hex), "%08x", number);
        return text + "dword:" + hex;
    }
    text += "hex(" + std::to_string(value.type) + "):";
    for (size_t i = 0; i < value.data.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof(hex), i == 0 ? "%02x" : ",%02x", static_cast<unsigned char>(value.data[i]));
        text += hex;
    }
    return text;
}

bool ParseHexBytes(const std::string& text, std::string* out) {
    // Each step covers two digits and a comma: "01,ab" is read at 0 and 3, and 6 ends the loop. An
    // empty text is a value without bytes.
    for (size_t pos = 0; pos < text.size(); pos += 3) {
        if (pos + 2 > text.size() || HexDigit(text[pos]) < 0 || HexDigit(text[pos + 1]) < 0)
            return false;
        if (pos + 2 < text.size() && text[pos + 2] != ',')
            return false;
        *out += static_cast<char>(HexDigit(text[pos]) * 16 + HexDigit(text[pos + 1]));
    }
    return true;
}

bool ParseValue(const std::string& line, SRegistryValue* value) {
    size_t pos = 1;
    if (line.empty() || line[0] != '"' || !Unescape(line, pos, '"', &value->name))
        return false;
    const std::string rest = line.substr(pos + 1);
    if (rest.rfind("=sz:\"", 0) == 0 && rest.back() == '"') {
        size_t at = 5;
        value->type = REG_SZ;
        if (!Unescape(rest, at, '"', &value->data) || at + 1 != rest.size())
            return false;
        value->data += '\0';
        return true;
    }
    unsigned int number = 0;
    int consumed = 0;
    // 15 is the 7 characters of "=dword:" plus 8 digits. The count from %n rejects "0000zzzz",
    // where sscanf converts 4 digits and still returns 1.
    if (rest.rfind("=dword:", 0) == 0 && rest.size() == 15 &&
        std::sscanf(rest.c_str() + 7, "%8x%n", &number, &consumed) == 1 && consumed == 8) {
        value->type = REG_DWORD;
        value->data.assign(reinterpret_cast<const char*>(&number), 4);
        return true;
    }
    unsigned int type = 0;
    // sscanf returns 1 once the number is read, even if "):" does not follow; only a stored %n
    // shows that it did.
    if (std::sscanf(rest.c_str(), "=hex(%u):%n", &type, &consumed) == 1 && consumed > 0) {
        value->type = type;
        return ParseHexBytes(rest.substr(static_cast<size_t>(consumed)), &value->data);
    }
    return false;
}

// The ASCII lower-case form that SameText compares by.
std::string FoldCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A name beside the store that no other writer uses: this process's id and a
// count of its own writes.
std::string TemporaryName(const std::string& fileName) {
    static std::atomic<unsigned> writes{0};
    // The name stays in the store's own folder because rename cannot move a file across file
    // systems. The first write of process 42 gives "registry.txt.42.1.new".
    return fileName + "." + std::to_string(::getpid()) + "." + std::to_string(++writes) + ".new";
}

// Writes all the bytes to the new file and closes it; false on any failure.
bool WriteNewFile(const std::string& name, const std::string& bytes) {
    const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0)
        return false;
    bool written = true;
    // write may take only part of the bytes, so the loop goes on from where it stopped; an
    // interrupted call is tried again.
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t count = ::write(file, bytes.data() + done, bytes.size() - done);
        if (count > 0)
            done += static_cast<size_t>(count);
        else if (count < 0 && errno != EINTR)
            written = false;
    }
    return ::close(file) == 0 && written;
}

}  // namespace

CRegistryStore CRegistryStore::Load(const std::string& fileName) {
    CRegistryStore store;
    std::ifstream in(fileName, std::ios::binary);
    // One pass: keys and value names are looked up by their case-folded
    // form, so a store of many values loads in time that grows with its size.
    std::unordered_map<std::string, size_t> keyIndex;
    // Runs parallel to store.keys: entry i holds the folded value names of key i.
    std::vector<std::unordered_set<std::string>> valueNames;
    constexpr size_t NO_KEY = static_cast<size_t>(-1);
    size_t key = NO_KEY;
    std::string line;
    while (std::getline(in, line)) {
        // Escape writes a carriage return as "\x0d", so a raw one here belongs to the line ending,
        // not to the data.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            std::string path;
            size_t pos = 1;
            // Cleared before the header is parsed, so values under an unreadable header are
            // skipped and do not land in the key above.
            key = NO_KEY;
            if (!Unescape(line, pos, ']', &path) || pos + 1 != line.size())
                continue;
            const auto [place, added] = keyIndex.try_emplace(FoldCase(path), store.keys.size());
            if (added) {
                store.keys.push_back(SRegistryKeyRecord{path, {}});
                valueNames.emplace_back();
            }
            key = place->second;
            continue;
        }
        SRegistryValue value{{}, REG_NONE, {}};
        // Of several values with one name the first is kept. The name is recorded only after the
        // line has parsed, so a damaged line does not block a good one later.
        if (key != NO_KEY && ParseValue(line, &value) && valueNames[key].insert(FoldCase(value.name)).second)
            store.keys[key].values.push_back(std::move(value));
    }
    return store;
}

bool CRegistryStore::Save(const std::string& fileName) const {
    std::ostringstream text;
    for (const SRegistryKeyRecord& key : keys) {
        text << '[' << Escape(key.path) << "]\n";
        for (const SRegistryValue& value : key.values)
            text << FormatValue(value) << '\n';
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), error);
    const std::string temporary = TemporaryName(fileName);
    // If the write or the rename fails, the old store stays as it was.
    if (WriteNewFile(temporary, text.str()) && ::rename(temporary.c_str(), fileName.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

CRegistryStoreLock::CRegistryStoreLock(const std::string& fileName) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), error);
    // flock belongs to the opened file, and each lock object opens its own, so threads of one
    // process exclude each other too; a thread that makes a second lock for the same store while
    // holding one waits forever. O_CLOEXEC keeps a started program from inheriting the descriptor
    // and with it the lock.
    const int file = ::open((fileName + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0)
        return;
    int locked;
    while ((locked = ::flock(file, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(file);
        return;
    }
    hLockFile = file;
}

CRegistryStoreLock::~CRegistryStoreLock() {
    // Closing the only descriptor of the lock file releases the lock.
    if (hLockFile >= 0)
        ::close(hLockFile);
}

SRegistryKeyRecord* CRegistryStore::FindKey(const std::string& path) {
    for (SRegistryKeyRecord& key : keys)
        if (SameText(key.path, path))
            return &key;
    return nullptr;
}

// Adds this key alone; the keys above it are the caller's to add. The reference holds until the
// next key is added, which may move the records.
SRegistryKeyRecord& CRegistryStore::AddKey(const std::string& path) {
    if (SRegistryKeyRecord* key = FindKey(path))
        return *key;
    keys.push_back(SRegistryKeyRecord{path, {}});
    return keys.back();
}

SRegistryValue* CRegistryStore::FindValue(SRegistryKeyRecord& key, const std::string& name) {
    for (SRegistryValue& value : key.values)
        if (SameText(value.name, name))
            return &value;
    return nullptr;
}
