#pragma once
// The scene's panel of debugging values: each module hands it a value's text
// under a name of its own, and the newest text of a name replaces the last.

class IDebugInfo {
public:
    virtual void SetValue(const char* name, const char* text) = 0;

protected:
    ~IDebugInfo() = default;
};
