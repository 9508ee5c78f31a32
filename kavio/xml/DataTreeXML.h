#pragma once
// The data tree over an XML document. The root element is named by the
// creator; a chunk is a child element, integers and doubles are attributes
// (written with "%d" and "%lg"), strings and raw bytes (two hexadecimal
// digits a byte) are the element's text, and a container is a child element
// holding one "item" element per entry. A writing tree saves its document
// into the stream when the last reference goes; a reading tree never writes.
//
// Reading a document that did not parse: starting a named chunk, reading a
// number and every container operation throw the COM error exception with
// E_POINTER; string reads answer false.

#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"

// A new tree (count 0) over the stream in the given mode (DATA_TREE_MODE),
// returned whether or not the stream could be read. Starts COM for the
// process on first use; throws the COM error exception when the document
// object cannot be created.
IDataTree* CreateDataTreeXML(IDataStream* stream, int mode, const char* rootName);
