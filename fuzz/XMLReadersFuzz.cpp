// Reads arbitrary bytes as an XML document through the data table and the
// data tree, both with the root "base", and walks what they offer. The table
// lists its rows and entries into buffers of several sizes and reads every
// entry it listed with every getter; the names it found (and their dotted
// parts) then steer the tree through its chunks, values, texts and containers.
// The COM error exception is how both readers report a failure, so it is
// caught around each call; anything else escaping is a fault. Narrow texts
// depend on the ANSI code page, which the input's length chooses, so that an
// input reproduces on its own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kavio/xml/DataTableXML.h"
#include "kavio/xml/DataTreeXML.h"
#include "platform/com/ComError.h"
#include "platform/win32/CodePage.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/NameLists.h"

namespace {

const char* const ROOT = "base";
// Bounds per input: keep every run short whatever the document holds.
constexpr size_t MAX_ROWS = 32;
constexpr size_t MAX_ENTRIES = 256;
constexpr size_t MAX_NAMES = 48;
constexpr int MAX_DEPTH = 4;
constexpr int MAX_ITEMS = 8;
constexpr int MAX_TREE_CALLS = 4000;
constexpr int LIST_SIZE = 65536;
constexpr int SMALL_SIZES[] = {0, 1, 2, 7};
constexpr int GUARD = 16;
constexpr wchar_t GUARD_CHAR = 0x5A5A5A5A;
// UTF-8, a Western and a double-byte page, and one the converter lacks.
constexpr UINT CODE_PAGES[] = {CP_UTF8, 1252, 932, 20866};

// Buffers live on the heap at their exact size, so that the sanitizer sees
// a write past the size the reader was given.
template <class T>
std::unique_ptr<T[]> Buffer(int size) {
    return std::make_unique<T[]>(static_cast<size_t>(size > 0 ? size : 1));
}

void Require(bool holds) {
    if (!holds)
        __builtin_trap();
}

template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (const _com_error&) {
    }
}

// A name list read into buffers of every size; the names of the largest.
template <class F>
std::vector<std::string> ReadList(F&& list) {
    for (const int size : SMALL_SIZES) {
        auto small = Buffer<char>(size);
        const int used = list(small.get(), size);
        Require(used >= 0 && used <= size);
    }
    auto large = Buffer<char>(LIST_SIZE);
    const int used = list(large.get(), LIST_SIZE);
    Require(used >= 0 && used <= LIST_SIZE);
    return SplitNameList(large.get(), used);
}

void ReadEntry(IDataTable* table, const char* row, const char* entry) {
    Guarded([&] { table->GetInt(row, entry, 7); });
    Guarded([&] { table->GetDouble(row, entry, 0.5); });
    for (const int size : {1, 3, 4096}) {
        auto text = Buffer<char>(size);
        Guarded([&] { Require(table->GetString(row, entry, "default", text.get(), size) == text.get()); });
        Guarded([&] {
            const int read = table->GetRawData(row, entry, text.get(), size);
            Require(read >= 0 && read <= size);
        });
    }
}

// Walks the table; returns the names it met, split at the dots.
std::set<std::string> WalkTable(IDataStream* stream) {
    std::set<std::string> names;
    CRefPtr<IDataTable> table = CreateDataTableXML(stream, ROOT);
    const std::vector<std::string> rows = ReadList([&](char* b, int s) { return table->GetRowNames(b, s); });
    size_t entries = 0;
    for (size_t r = 0; r < rows.size() && r < MAX_ROWS; ++r) {
        const char* row = rows[r].c_str();
        names.insert(row);
        ReadEntry(table, row, "");
        for (const std::string& entry :
             ReadList([&](char*b, int s) { return table->GetEntryNames(row, b, s); })) {
            if (++entries > MAX_ENTRIES)
                break;
            ReadEntry(table, row, entry.c_str());
            for (size_t start = 0, dot; start <= entry.size(); start = dot + 1) {
                dot = std::min(entry.find('.', start), entry.size());
                names.insert(entry.substr(start, dot - start));
            }
        }
    }
    return names;
}

class CTreeWalk {
public:
    CTreeWalk(IDataTree* tree, std::vector<std::string> names) : tree(tree), names(std::move(names)) {}

    void Walk(int depth) {
        ReadTexts();
        for (const std::string& name : names) {
            if (--budget < 0)
                return;
            ReadValues(name.c_str());
            int started = 0;
            Guarded([&] { started = tree->StartChunk(name.c_str()); });
            if (started == 1) {
                if (depth < MAX_DEPTH)
                    Walk(depth + 1);
                else
                    ReadTexts();
                tree->FinishChunk();
            }
            WalkContainer(name.c_str(), depth);
        }
    }

private:
    void ReadValues(const char* name) {
        Guarded([&] { tree->DataChunkInt(name, &number); });
        Guarded([&] { tree->DataChunkDouble(name, &real); });
    }

    // Texts into buffers sized as callers size them.
    void ReadTexts() {
        Guarded([&] {
            const int length = tree->GetStringLength();
            Require(length >= 0);
            auto narrow = Buffer<char>(length + 1);
            tree->DataChunkString(narrow.get());
            // The sanitizer does not see into wmemcpy: guards behind the
            // wide buffer show a write past it.
            std::vector<wchar_t> wide(static_cast<size_t>(length) + 1 + GUARD, GUARD_CHAR);
            tree->DataChunkWString(wide.data());
            Require(std::count(wide.end() - GUARD, wide.end(), GUARD_CHAR) == GUARD);
        });
        for (const int size : {0, 1, 5, 256}) {
            auto raw = Buffer<char>(size);
            Guarded([&] { tree->DataChunkRaw(raw.get(), size); });
        }
    }

    void WalkContainer(const char* name, int depth) {
        int count = 0;
        Guarded([&] { count = tree->CountContainerElements(name); });
        Require(count >= 0);
        bool started = false;
        Guarded([&] { started = tree->StartContainerChunk(name); });
        if (!started)
            return;
        // One element past the end, and one before the start.
        for (int i = -1; i <= count && i < MAX_ITEMS && --budget >= 0; ++i) {
            bool entered = false;
            Guarded([&] { entered = tree->StartContainerElement(i); });
            if (entered && depth < MAX_DEPTH)
                Walk(depth + 1);
        }
        tree->FinishContainerChunk();
    }

    IDataTree* tree;
    const std::vector<std::string> names;
    int budget = MAX_TREE_CALLS;
    int number = 0;
    double real = 0;
};

void WalkTree(IDataStream* stream, const std::set<std::string>& found) {
    std::vector<std::string> names = {"data", "item"};
    for (const std::string& name : found) {
        if (names.size() >= MAX_NAMES)
            break;
        if (!name.empty() && name != "data" && name != "item")
            names.push_back(name);
    }
    CRefPtr<IDataTree> tree;
    Guarded([&] { tree = CreateDataTreeXML(stream, DTM_READ, ROOT); });
    if (tree)
        CTreeWalk(tree, std::move(names)).Walk(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The tree traces every chunk it cannot start; nobody reads it here.
    static const CDebugOutputCapture quiet([](const char*) {});
    CRefPtr<IDataStream> stream = MemoryStream(data, size);
    if (!stream)
        return 0;
    SetAnsiCodePage(CODE_PAGES[size % std::size(CODE_PAGES)]);
    std::set<std::string> names;
    Guarded([&] { names = WalkTable(stream); });
    stream->Seek(0, SEEK_ORIGIN_BASE);
    WalkTree(stream, names);
    return 0;
}
