#pragma once
// The interface-screens module's notifications; the game only registers them.

#include "base/RefCount.h"

constexpr int CLASS_ID_INTERFACE_NOTIFICATIONS = 0x100E00CE;

class IInterfaceNotifications : public IRefCount {};
