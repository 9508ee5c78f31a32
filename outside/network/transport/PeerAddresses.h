#pragma once
// Where a member may connect when the host introduces a newcomer: the host
// could name any address and port, and each introduction sends connection
// requests there, so a member connects only to what can be a peer of its
// game. A newcomer is a client, bound to one of the game's peer ports
// (NetSettings.h); its address is unicast and no nearer to the member than
// the host is: a host reached over the Internet names no address of the
// member's own machine or network, one reached on the network names none
// of the member's own machine.

#include <enet/enet.h>

#include "outside/network/NetSettings.h"

// Whether `introduced` may be a peer of the game whose host is at `host`.
bool IsPeerAddress(const ENetAddress& introduced, const ENetAddress& host, const SNetSettings& settings);
