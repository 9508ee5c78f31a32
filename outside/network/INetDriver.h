#pragma once
// The network module's driver (class and singleton 0x100D0002), which the
// program creates and registers at start for the multiplayer code.

#include "base/RefCount.h"

constexpr int NETWORK_MODULE_ID = 0x100D0001;
constexpr int CLASS_ID_NET_DRIVER = 0x100D0002;
constexpr int SINGLETON_NET_DRIVER = 0x100D0002;

class INetDriver : public IRefCount {};
