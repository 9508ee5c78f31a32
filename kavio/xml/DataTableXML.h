#pragma once
// The data table over an XML document: rows are the children of the root
// element; an entry is an attribute of the row element or the text of a child
// element, and a dotted entry name is a path into nested elements. The
// document is read from the stream when the table is created and written back
// to it when the last reference goes, if anything was set.

#include "kavio/IDataStream.h"
#include "kavio/IDataTable.h"

// A new table (count 0) over the stream, which may be null; the table is
// returned whether or not the stream could be read. Starts COM for the process
// on first use; throws the COM error exception when the document object
// cannot be created.
IDataTable* CreateDataTableXML(IDataStream* stream, const char* rootName);
