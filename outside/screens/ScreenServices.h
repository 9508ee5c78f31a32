#pragma once
// The interface-screens module's stand-in services: the game starts and
// registers them; the notifications queue what they are given.

#include "outside/screens/ILinkService.h"
#include "outside/screens/IScreenService.h"
#include "outside/screens/InterfaceNotifications.h"

class CScreenService : public CTRefCount<IScreenService> {
public:
    void Init() override {}
};

class CLinkService : public CTRefCount<ILinkService> {
public:
    void Init() override {}
    bool ProcessLink(int /*first*/, int /*second*/) override { return false; }
};
