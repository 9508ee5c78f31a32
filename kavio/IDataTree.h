#pragma once
// The text form of serialisation: every persistent class writes and reads its
// state through an IDataTree as well as through the binary structure saver.
// Named chunks nest; integers and doubles are named values of the current
// chunk; strings and raw bytes are the chunk's own text; sequences are
// containers of numbered elements. The same calls read and write, according
// to the tree's mode.

#include "base/RefCount.h"

// Modes of a data tree: 2 reads, any other value writes. They are the reverse
// of the structure saver's.
enum DATA_TREE_MODE {
    DTM_WRITE = 1,
    DTM_READ = 2,
};

class IDataTree : public IRefCount {
public:
    virtual bool IsReading() = 0;
    // 1 when the chunk was entered, 0 when it is absent (nothing to finish),
    // -1 for an empty name: nothing changes and no FinishChunk follows.
    virtual int StartChunk(const char* name) = 0;
    virtual void FinishChunk() = 0;
    // Reading: the byte length of the current chunk's narrow text, which
    // string buffers need plus one; 0 otherwise.
    virtual int GetStringLength() = 0;
    // The length bytes as the chunk's text; reading writes at most length bytes.
    virtual bool DataChunkRaw(void* data, int length) = 0;
    // The chunk's text. Reading copies it with its zero into the buffer, which
    // must hold GetStringLength() + 1 characters; no more are ever written,
    // whatever the code page.
    virtual bool DataChunkWString(wchar_t* buffer) = 0;
    virtual bool DataChunkString(char* buffer) = 0;
    // A named value; reading leaves it untouched and answers false when absent.
    virtual bool DataChunkDouble(const char* name, double* value) = 0;
    virtual bool DataChunkInt(const char* name, int* value) = 0;
    // Reading: the number of elements of the container (empty name: "data").
    virtual int CountContainerElements(const char* name) = 0;
    // Enters element index of the innermost container.
    virtual bool StartContainerElement(int index) = 0;
    // Enters the container (empty name: "data"); false when it is absent.
    virtual bool StartContainerChunk(const char* name) = 0;
    virtual void FinishContainerChunk() = 0;

protected:
    ~IDataTree() = default;
};
