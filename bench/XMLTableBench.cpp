// Reading a large table document: every entry through the XML data table,
// against bare pugixml parsing the same text as the table's document does
// and walking it to give the same answers: the same name lists written and
// the same values copied into the caller's buffers. The two are compared
// whole once before timing.

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/RatioReporter.h"
#include "kavio/xml/DataTableXML.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr int ROWS = 4000;
constexpr int ATTRIBUTES = 10;
constexpr int CHILDREN = 10;

// About 4 MB: rows of attributes and child elements with text.
const std::string& TableText() {
    static const std::string text = [] {
        std::string xml = "<?xml version=\"1.0\"?>\n<base>\n";
        for (int row = 0; row < ROWS; ++row) {
            xml += "  <Row" + std::to_string(row);
            for (int a = 0; a < ATTRIBUTES; ++a)
                xml += " Attribute" + std::to_string(a) + "=\"" + std::to_string(row * 1000 + a) + ".25\"";
            xml += ">\n";
            for (int c = 0; c < CHILDREN; ++c) {
                const std::string name = "Child" + std::to_string(c);
                xml += "    <" + name + ">text of row " + std::to_string(row) + " entry " +
                       std::to_string(c) + " with a little more to read</" + name + ">\n";
            }
            xml += "  </Row" + std::to_string(row) + ">\n";
        }
        return xml + "</base>\n";
    }();
    return text;
}

// Calls visit with each name of a double-zero list that a table wrote.
template <class Visit>
void ForEachName(const char* list, int used, Visit visit) {
    for (const char* name = list; used > 0 && *name; name += std::strlen(name) + 1)
        visit(name);
}

// The caller's buffers, which both sides fill alike: the row list, a row's
// entry list, and one value at a time.
struct SBuffers {
    std::vector<char> rows = std::vector<char>(1 << 20);
    std::vector<char> entries = std::vector<char>(1 << 16);
    char value[256];
};

// Reads every entry through the table, handing take each answer as the
// caller's buffer holds it: the row list, then per row its entry list and
// each of its values in the list's order.
template <class Take>
void ReadThroughTable(IDataStream* stream, SBuffers& buffers, Take take) {
    stream->Seek(0, SEEK_ORIGIN_BASE);
    CRefPtr<IDataTable> table = CreateDataTableXML(stream, "base");
    const int rowsUsed = table->GetRowNames(buffers.rows.data(), static_cast<int>(buffers.rows.size()));
    take(buffers.rows.data(), rowsUsed);
    ForEachName(buffers.rows.data(), rowsUsed, [&](const char* row) {
        const int used =
            table->GetEntryNames(row, buffers.entries.data(), static_cast<int>(buffers.entries.size()));
        take(buffers.entries.data(), used);
        ForEachName(buffers.entries.data(), used, [&](const char* entry) {
            const char* value = table->GetString(row, entry, "", buffers.value, sizeof(buffers.value));
            take(value, static_cast<int>(std::strlen(value) + 1));
        });
    });
}

// The parse the table's document makes: comments, instructions and the
// declaration are kept as nodes.
constexpr unsigned PLAIN_PARSE =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

// Appends a name with its zero to a list being written.
char* AppendName(char* list, std::string_view prefix, const char* name) {
    std::memcpy(list, prefix.data(), prefix.size());
    list += prefix.size();
    const size_t length = std::strlen(name) + 1;
    std::memcpy(list, name, length);
    return list + length;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text a value reads as: blanks at both ends are not part of it.
std::string_view TrimmedValue(const char* text) {
    while (IsBlank(*text))
        ++text;
    size_t length = std::strlen(text);
    while (length > 0 && IsBlank(text[length - 1]))
        --length;
    return {text, length};
}

bool HasEntries(pugi::xml_node element) {
    if (element.first_attribute())
        return true;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_comment)
            return true;
    }
    return false;
}

// Lists the element's entries under the prefix as the table names them, and
// notes each one's value, in the list's order: its attributes, then each
// child element's entries under its name, or its bare name when it has none.
char* ListPlainEntries(pugi::xml_node element, std::string& prefix, char* list,
                       std::vector<std::string_view>& values) {
    for (pugi::xml_attribute attribute : element.attributes()) {
        list = AppendName(list, prefix, attribute.name());
        values.push_back(attribute.value());
    }
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (HasEntries(child)) {
            const size_t before = prefix.size();
            prefix.append(child.name()).push_back('.');
            list = ListPlainEntries(child, prefix, list, values);
            prefix.resize(before);
        } else {
            list = AppendName(list, prefix, child.name());
            values.push_back(TrimmedValue(child.child_value()));
        }
    }
    return list;
}

// The same answers with bare pugixml, the plainest way: parse the text and
// walk the rows, writing the same lists and copying the same values.
template <class Take>
void ReadThroughPugixml(const std::string& text, SBuffers& buffers, Take take) {
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size(), PLAIN_PARSE);
    const pugi::xml_node root = doc.document_element();
    char* rows = buffers.rows.data();
    for (pugi::xml_node row : root.children())
        rows = AppendName(rows, {}, row.name());
    *rows++ = 0;
    take(buffers.rows.data(), static_cast<int>(rows - buffers.rows.data()));
    std::string prefix;
    std::vector<std::string_view> values;
    for (pugi::xml_node row : root.children()) {
        values.clear();
        char* entries = ListPlainEntries(row, prefix, buffers.entries.data(), values);
        *entries++ = 0;
        take(buffers.entries.data(), static_cast<int>(entries - buffers.entries.data()));
        for (const std::string_view value : values) {
            const size_t length = std::min(value.size(), sizeof(buffers.value) - 1);
            std::memcpy(buffers.value, value.data(), length);
            buffers.value[length] = 0;
            take(buffers.value, static_cast<int>(std::strlen(buffers.value) + 1));
        }
    }
}

// Everything a side handed over, for comparing the two once.
template <class Read>
std::string AllAnswers(Read read) {
    std::string all;
    read([&](const char* bytes, int size) { all.append(bytes, static_cast<size_t>(std::max(size, 0))); });
    return all;
}

void BM_DataTableReadEveryEntry(benchmark::State& state) {
    const std::string& text = TableText();
    // Made once, as pugixml is given its bytes: a table that only reads
    // leaves the stream as it found it.
    CRefPtr<IDataStream> stream = MemoryStream(text);
    SBuffers buffers;
    const auto table = [&](const auto& take) { ReadThroughTable(stream.Get(), buffers, take); };
    const auto plain = [&](const auto& take) { ReadThroughPugixml(text, buffers, take); };
    if (AllAnswers(table) != AllAnswers(plain)) {
        state.SkipWithError("the table and the plain walk answer differently");
        return;
    }
    for (auto _ : state) {
        size_t bytes = 0;
        ReadThroughTable(stream.Get(), buffers,
                         [&](const char*, int size) { bytes += static_cast<size_t>(size); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DataTableReadEveryEntry)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseAndWalk(benchmark::State& state) {
    const std::string& text = TableText();
    SBuffers buffers;
    for (auto _ : state) {
        size_t bytes = 0;
        ReadThroughPugixml(text, buffers, [&](const char*, int size) { bytes += static_cast<size_t>(size); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParseAndWalk)->Unit(benchmark::kMillisecond);

constexpr SBenchRatio RATIOS[] = {
    {"data table, times pugixml", "BM_DataTableReadEveryEntry", "BM_PugixmlParseAndWalk", ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
