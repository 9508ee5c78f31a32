#pragma once
// Writes values through a data tree into XML text and reads them back from it.

#include <functional>
#include <string>

#include "kavio/xml/DataTreeXML.h"
#include "tests/support/MemoryStreams.h"

inline std::string WriteTree(const std::function<void(IDataTree*)>& write) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(stream, DTM_WRITE, "base");
        write(tree);
    }
    return StreamText(stream);
}

inline void ReadTree(const std::string& text, const std::function<void(IDataTree*)>& read) {
    CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(text), DTM_READ, "base");
    read(tree);
}
