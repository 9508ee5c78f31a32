// Reading a large table document: every entry through the XML data table,
// against parsing and walking the same text with bare pugixml.

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstring>
#include <string>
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

void BM_DataTableReadEveryEntry(benchmark::State& state) {
    const std::string& text = TableText();
    // Made once, as pugixml is given its bytes: a table that only reads
    // leaves the stream as it found it.
    CRefPtr<IDataStream> stream = MemoryStream(text);
    std::vector<char> rows(1 << 20), entries(1 << 16);
    char value[256];
    for (auto _ : state) {
        stream->Seek(0, SEEK_ORIGIN_BASE);
        CRefPtr<IDataTable> table = CreateDataTableXML(stream, "base");
        size_t bytes = 0;
        ForEachName(rows.data(), table->GetRowNames(rows.data(), static_cast<int>(rows.size())),
                    [&](const char* row) {
                        const int size =
                            table->GetEntryNames(row, entries.data(), static_cast<int>(entries.size()));
                        ForEachName(entries.data(), size, [&](const char* entry) {
                            bytes += std::strlen(table->GetString(row, entry, "", value, sizeof(value)));
                        });
                    });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DataTableReadEveryEntry)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseAndWalk(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        size_t bytes = 0;
        for (pugi::xml_node row : doc.document_element().children()) {
            for (pugi::xml_attribute attribute : row.attributes())
                bytes += std::strlen(attribute.value());
            for (pugi::xml_node child : row.children())
                bytes += std::strlen(child.text().get());
        }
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
