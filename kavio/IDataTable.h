#pragma once
// A table of named settings: rows (sections) of entries, each read as an
// integer, a double, a string or raw bytes with a default, and written back.
// Rows, entries and strings are narrow and zero-terminated. Name lists are
// double-zero lists: each name followed by a zero, then one more zero.
// Every buffer is filled to at most its size: a longer answer is cut.

#include "base/RefCount.h"

class IDataTable : public IRefCount {
public:
    // The names of all rows. Returns the bytes written, final zero included;
    // 0 on failure.
    virtual int GetRowNames(char* buffer, int size) = 0;
    // The names of the row's entries, nested ones as dotted paths. Returns the
    // bytes written, final zero included; 0 when the row is missing.
    virtual int GetEntryNames(const char* row, char* buffer, int size) = 0;
    virtual void ClearRow(const char* row) = 0;
    virtual int GetInt(const char* row, const char* entry, int defaultValue) = 0;
    virtual double GetDouble(const char* row, const char* entry, double defaultValue) = 0;
    // Copies the value (or the default) into buffer, cut to size - 1 bytes and
    // zero-terminated; returns buffer.
    virtual const char* GetString(const char* row, const char* entry, const char* defaultValue, char* buffer,
                                  int size) = 0;
    // Returns the bytes delivered, at most size; 0 when the entry is missing.
    virtual int GetRawData(const char* row, const char* entry, void* buffer, int size) = 0;
    virtual void SetInt(const char* row, const char* entry, int value) = 0;
    virtual void SetDouble(const char* row, const char* entry, double value) = 0;
    virtual void SetString(const char* row, const char* entry, const char* value) = 0;
    virtual void SetRawData(const char* row, const char* entry, const void* data, int size) = 0;

protected:
    ~IDataTable() = default;
};
