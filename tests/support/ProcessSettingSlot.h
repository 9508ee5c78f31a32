#pragma once
// A process setting (platform/win32/ProcessSetting.h) set for the object's
// life: at the end it gets back the text it had before, or is removed when it
// had none, whatever the test did meanwhile.

#include <string>

#include "platform/win32/ProcessSetting.h"

class CProcessSettingSlot {
public:
    // Leaves the setting as it is until Set.
    explicit CProcessSettingSlot(const char* name) : sName(name), sPrevious(GetProcessSetting(name)) {}
    ~CProcessSettingSlot() { SetProcessSetting(sName.c_str(), sPrevious); }
    CProcessSettingSlot(const CProcessSettingSlot&) = delete;
    CProcessSettingSlot& operator=(const CProcessSettingSlot&) = delete;

    // An empty text removes the setting.
    void Set(const std::string& value) { SetProcessSetting(sName.c_str(), value); }

private:
    std::string sName;
    std::string sPrevious;
};
