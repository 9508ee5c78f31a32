#pragma once
// The interface-screens module's stand-in services: the game only starts and
// registers them.

#include "outside/screens/IInterfaceNotifications.h"
#include "outside/screens/ILinkService.h"
#include "outside/screens/IScreenService.h"

class CScreenService : public CTRefCount<IScreenService> {
public:
    void Init() override {}
};

class CInterfaceNotifications : public CTRefCount<IInterfaceNotifications> {};

class CLinkService : public CTRefCount<ILinkService> {
public:
    void Init() override {}
};
