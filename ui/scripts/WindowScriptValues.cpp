/*
 * Each list is a function-local static, built on first use and handed out by reference.
 */
#include "ui/scripts/WindowScriptValues.h"

std::vector<SUIMessage>& QueuedScriptMessages() {
    static std::vector<SUIMessage> messages;
    return messages;
}

std::vector<SSavedLuaValue>& SavedLuaValues() {
    static std::vector<SSavedLuaValue> values;
    return values;
}
