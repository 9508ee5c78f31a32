#pragma once
// The network module's stand-in driver: nothing travels through it yet.

#include "outside/network/INetDriver.h"

class CNetDriver : public CTRefCount<INetDriver> {};
