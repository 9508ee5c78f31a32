// Writes the starting corpus of the structure-saver fuzz target: saved
// structures of every shape the format has, one file each, into the folder
// given as the only argument.

#include <functional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kavio/serial/StructureSaver2.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// A memory stream's saved form with a reference to another object in chunk 1,
// so that the seeds hold references between table objects.
class CLinkedStream : public CTRefCount<IRefCount> {
public:
    int Serialize(IStructureSaver* saver) override {
        saver->StartChunk(1);
        saver->StoreObject(next);
        saver->FinishChunk();
        return body->Serialize(saver);
    }
    CRefPtr<IRefCount> next;
    CRefPtr<CMemFileStream> body = new CMemFileStream;
};

void WriteSaved(const std::string& folder, const std::string& name, IObjectFactory* factory,
                const std::function<void(IStructureSaver*)>& write) {
    WriteSeed(folder, name, Save(write, factory));
}

void StoreReference(IStructureSaver* saver, ChunkID id, IRefCount* object) {
    saver->StartChunk(id);
    saver->StoreObject(object);
    saver->FinishChunk();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    CBasicObjectFactory factory;
    factory.RegisterType<CLinkedStream>(CLASS_ID_MEM_FILE_STREAM);

    WriteSaved(folder, "empty", &factory, [](IStructureSaver*) {});
    WriteSaved(folder, "nested", &factory, [](IStructureSaver* saver) {
        const std::string text(300, 't');
        for (int i = 0; i < 3; ++i) {
            saver->StartChunk(1);
            saver->DataChunk(static_cast<ChunkID>(i), &i, sizeof(i));
            saver->StartChunk(2);
            saver->DataChunk(7, const_cast<char*>(text.data()), 100 * i + 20);
            saver->FinishChunk();
            saver->FinishChunk();
        }
    });
    WriteSaved(folder, "stream", &factory, [](IStructureSaver* saver) {
        // Saved from its position on: at 0, so that the seed holds the bytes.
        CRefPtr<IDataStream> bytes = MemoryStream("seed bytes");
        saver->StartChunk(4);
        saver->DataChunkStream(bytes);
        saver->FinishChunk();
    });
    WriteSaved(folder, "objects", &factory, [](IStructureSaver* saver) {
        CRefPtr<CLinkedStream> first = new CLinkedStream, second = new CLinkedStream;
        first->body->Write("first", 5);
        first->body->SetName("first.bin");
        first->body->SetStats({nullptr, SET_STREAM, 5, 1, 2, 3});
        first->next = second.Get();
        second->body->Write("second", 6);
        StoreReference(saver, 1, first);
        StoreReference(saver, 2, second);
        StoreReference(saver, 3, nullptr);
    });
    return 0;
}
