#pragma once
// A network address of the network module (class 0x100D0003): a host and a
// port, created through the common factory and filled by Resolve or by the
// driver that reports a server.

#include "base/RefCount.h"

constexpr int CLASS_ID_NET_ADDRESS = 0x100D0003;

class INetAddress : public IRefCount {
public:
    // Forgets the address.
    virtual void Reset() = 0;
    // False, leaving the address empty, when the host is unknown.
    virtual bool Resolve(const char* host, int port) = 0;
    // "host:port"; empty when there is no address. Valid while the address
    // lives unchanged.
    virtual const char* GetText() = 0;
    virtual bool Equals(INetAddress* other) = 0;

protected:
    ~INetAddress() = default;
};
