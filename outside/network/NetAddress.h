#pragma once
// The network module's stand-in address: an IPv4 host in dotted form (or
// "localhost") and a port.

#include <string>

#include "outside/network/INetAddress.h"

class CNetAddress : public CTRefCount<INetAddress> {
public:
    void Reset() override;
    bool Resolve(const char* host, int port) override;
    const char* GetText() override { return sText.c_str(); }
    bool Equals(INetAddress* other) override;

    // The port of a resolved address; 0 otherwise.
    int GetPort() const { return nPort; }

private:
    std::string sText;
    int nPort = 0;
};
