#pragma once
// The fixed-function programs of one context, built on first use of a key
// and kept until the cache goes.

#include <epoxy/gl.h>

#include <map>

#include "platform/d3d8/gl/fixedfunction/ProgramKey.h"

class CProgramCache {
public:
    CProgramCache() = default;
    // Needs the context of the programs current.
    ~CProgramCache();
    CProgramCache(const CProgramCache&) = delete;
    CProgramCache& operator=(const CProgramCache&) = delete;

    // The program of the key, built now if it is new; 0 when GL does not
    // build it (a key that failed once is not tried again). Needs the
    // context current.
    GLuint Program(const SProgramKey& key);
    // For tests: how many programs were built.
    size_t BuiltCount() const { return mPrograms.size(); }

private:
    std::map<SProgramKey, GLuint> mPrograms;
};
