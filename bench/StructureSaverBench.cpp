// Writing and reading back a large structure (tens of MB of small chunks,
// nested chunks and arrays) through the structure saver, beside a plain
// memcpy of the same number of bytes and, for the read into fresh elements,
// beside copying into the same fresh elements without a format: the
// bytes-per-second columns show how far the chunk format is from copying
// memory. A commands history's list of 150,000 segments is read back the way
// the history reads it, beside a memcpy of its bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/RatioReporter.h"
#include "kavio/serial/StructureSaver2.h"
#include "kavio/streams/MemFileStream.h"

namespace {

constexpr int ELEMENTS = 20000;
constexpr int ARRAY_BYTES = 1500;

struct SElement {
    int number = 0;
    float weight = 0;
    char name[24] = {};
    std::vector<unsigned char> array;
};

// A list of elements, each with small fields, a nested pair and an array.
void SerializeElements(IStructureSaver* saver, std::vector<SElement>& elements) {
    const int count = saver->IsReading() ? saver->CountChunks(1) : static_cast<int>(elements.size());
    elements.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SElement& element = elements[static_cast<size_t>(i)];
        saver->SetChunkCounter(i + 1);
        if (!saver->StartChunk(1))
            continue;
        saver->DataChunk(1, &element.number, sizeof(element.number));
        saver->DataChunk(2, &element.weight, sizeof(element.weight));
        if (saver->StartChunk(3)) {
            saver->DataChunk(1, element.name, sizeof(element.name));
            saver->FinishChunk();
        }
        int size = static_cast<int>(element.array.size());
        saver->DataChunk(4, &size, sizeof(size));
        element.array.resize(static_cast<size_t>(size));
        saver->DataChunk(5, element.array.data(), size);
        saver->FinishChunk();
    }
}

std::vector<SElement> MakeElements() {
    std::vector<SElement> elements(ELEMENTS);
    for (int i = 0; i < ELEMENTS; ++i) {
        SElement& element = elements[static_cast<size_t>(i)];
        element.number = i;
        element.weight = static_cast<float>(i) * 0.5f;
        std::memcpy(element.name, "element", 7);
        element.array.assign(ARRAY_BYTES, static_cast<unsigned char>(i));
    }
    return elements;
}

CRefPtr<IDataStream> Write(std::vector<SElement>& elements) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        CRefPtr<IStructureSaver> saver = new CStructureSaver2(stream, SSM_WRITE, nullptr, nullptr, nullptr);
        if (saver->StartChunk(1)) {
            SerializeElements(saver, elements);
            saver->FinishChunk();
        }
    }
    return stream;
}

// Each line takes one untimed pass first, as memcpy's buffers are touched
// before its loop: warm memory is compared with warm memory. A first touch
// costs what the machine makes it cost (see README.md), and a one-iteration
// run would otherwise show only that.
void BM_WriteStructure(benchmark::State& state) {
    std::vector<SElement> elements = MakeElements();
    int64_t bytes = 0;
    Write(elements);
    for (auto _ : state) {
        CRefPtr<IDataStream> stream = Write(elements);
        bytes = stream->GetSize();
        benchmark::DoNotOptimize(stream.Get());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Reads the structure back, into fresh elements each time or, as a reload
// into existing objects does, into the elements read the time before.
void Read(IDataStream* stream, std::vector<SElement>& loaded) {
    CRefPtr<IStructureSaver> saver = new CStructureSaver2(stream, SSM_READ, nullptr, nullptr, nullptr);
    if (saver->StartChunk(1)) {
        SerializeElements(saver, loaded);
        saver->FinishChunk();
    }
}

void ReadStructure(benchmark::State& state, bool intoLoaded) {
    std::vector<SElement> elements = MakeElements();
    CRefPtr<IDataStream> stream = Write(elements);
    std::vector<SElement> kept;
    Read(stream, kept);
    if (!intoLoaded)
        std::vector<SElement>().swap(kept);
    for (auto _ : state) {
        std::vector<SElement> fresh;
        std::vector<SElement>& loaded = intoLoaded ? kept : fresh;
        Read(stream, loaded);
        if (loaded.size() != elements.size())
            state.SkipWithError("the structure did not read back");
        benchmark::DoNotOptimize(loaded.data());
    }
    state.SetBytesProcessed(state.iterations() * stream->GetSize());
}

void BM_ReadStructure(benchmark::State& state) { ReadStructure(state, false); }

// Without the 30 MB of fresh element memory that the read above allocates,
// which is the caller's, this line shows the reader's own cost.
void BM_ReadStructureIntoLoaded(benchmark::State& state) { ReadStructure(state, true); }

// What reading into fresh elements costs without any chunk format: the same
// fresh elements allocated and freed each time, their fields and arrays
// copied from elements in memory. The read into fresh elements is measured
// against this line, since both pay the same allocation and first touch of
// 30 MB of heap, which is the caller's and, on the machines we run on, costs
// far more than the copy (see README.md).
void BM_MemcpyIntoFreshElements(benchmark::State& state) {
    std::vector<SElement> elements = MakeElements();
    const int64_t bytes = Write(elements)->GetSize();
    for (auto _ : state) {
        std::vector<SElement> fresh(elements.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            const SElement& source = elements[i];
            SElement& element = fresh[i];
            element.number = source.number;
            element.weight = source.weight;
            std::memcpy(element.name, source.name, sizeof(element.name));
            element.array.resize(source.array.size());
            std::memcpy(element.array.data(), source.array.data(), source.array.size());
        }
        benchmark::DoNotOptimize(fresh.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_MemcpySameBytes(benchmark::State& state) {
    std::vector<SElement> elements = MakeElements();
    const auto size = static_cast<size_t>(Write(elements)->GetSize());
    std::vector<unsigned char> source(size, 1), target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// A commands history's shape: one list holding, per recorded segment, its
// number and then a chunk of its commands, each an object reference. The
// history reads segment i's two chunks by occurrence i, so the ids it asks
// for alternate along the list.
constexpr int HISTORY_SEGMENTS = 150000;
constexpr ChunkID HISTORY_SEGMENT = 1;
constexpr ChunkID HISTORY_SEGMENT_COMMANDS = 2;
constexpr ChunkID HISTORY_COMMAND = 1;

CRefPtr<IDataStream> WriteHistory() {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    CRefPtr<IStructureSaver> saver = new CStructureSaver2(stream, SSM_WRITE, nullptr, nullptr, nullptr);
    if (saver->StartChunk(1)) {
        for (int32_t segment = 0; segment < HISTORY_SEGMENTS; ++segment) {
            saver->DataChunk(HISTORY_SEGMENT, &segment, sizeof(segment));
            if (!saver->StartChunk(HISTORY_SEGMENT_COMMANDS))
                continue;
            for (int command = 0; command <= segment % 3; ++command) {
                if (saver->StartChunk(HISTORY_COMMAND)) {
                    saver->StoreObject(nullptr);
                    saver->FinishChunk();
                }
            }
            saver->FinishChunk();
        }
        saver->FinishChunk();
    }
    saver.Reset();
    return stream;
}

// Reads the list in the history's order; answers the sum of the segment
// numbers and command counts read, so that nothing is left out.
int64_t ReadHistory(IDataStream* stream) {
    CRefPtr<IStructureSaver> saver = new CStructureSaver2(stream, SSM_READ, nullptr, nullptr, nullptr);
    int64_t sum = 0;
    if (!saver->StartChunk(1))
        return sum;
    const int segments = saver->CountChunks(HISTORY_SEGMENT);
    for (int i = 1; i <= segments; ++i) {
        int32_t segment = 0;
        saver->SetChunkCounter(i);
        saver->DataChunk(HISTORY_SEGMENT, &segment, sizeof(segment));
        sum += segment;
        saver->SetChunkCounter(i);
        if (!saver->StartChunk(HISTORY_SEGMENT_COMMANDS))
            continue;
        const int commands = saver->CountChunks(HISTORY_COMMAND);
        for (int k = 1; k <= commands; ++k) {
            saver->SetChunkCounter(k);
            if (!saver->StartChunk(HISTORY_COMMAND))
                continue;
            sum += saver->LoadObject() == nullptr ? 1 : 0;
            saver->FinishChunk();
        }
        saver->FinishChunk();
    }
    saver->FinishChunk();
    return sum;
}

int64_t ExpectedHistorySum() {
    int64_t sum = 0;
    for (int64_t segment = 0; segment < HISTORY_SEGMENTS; ++segment)
        sum += segment + segment % 3 + 1;
    return sum;
}

void BM_ReadHistoryShape(benchmark::State& state) {
    CRefPtr<IDataStream> stream = WriteHistory();
    const int64_t expected = ExpectedHistorySum();
    if (ReadHistory(stream) != expected)
        state.SkipWithError("the history did not read back");
    for (auto _ : state) {
        if (ReadHistory(stream) != expected)
            state.SkipWithError("the history did not read back");
    }
    state.SetBytesProcessed(state.iterations() * stream->GetSize());
}

void BM_MemcpyHistoryBytes(benchmark::State& state) {
    const auto size = static_cast<size_t>(WriteHistory()->GetSize());
    std::vector<unsigned char> source(size, 1), target(size);
    std::memcpy(target.data(), source.data(), size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

}  // namespace

BENCHMARK(BM_WriteStructure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStructure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStructureIntoLoaded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyIntoFreshElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistoryShape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyHistoryBytes)->Unit(benchmark::kMillisecond);

constexpr SBenchRatio RATIOS[] = {
    {"write, share of memcpy's speed", "BM_WriteStructure", "BM_MemcpySameBytes", ERatioOf::SHARE,
     "bytes_per_second"},
    {"read into loaded elements, share of memcpy's speed", "BM_ReadStructureIntoLoaded", "BM_MemcpySameBytes",
     ERatioOf::SHARE, "bytes_per_second"},
    {"read into fresh elements, share of memcpy into fresh elements", "BM_ReadStructure",
     "BM_MemcpyIntoFreshElements", ERatioOf::SHARE, "bytes_per_second"},
    {"commands history read, share of memcpy's speed", "BM_ReadHistoryShape", "BM_MemcpyHistoryBytes",
     ERatioOf::SHARE, "bytes_per_second"},
};

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
