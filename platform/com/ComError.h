#pragma once
// The COM error exception: a failed COM call thrown as its HRESULT. It is
// thrown in one module and caught in another, so it keeps default visibility
// and every module agrees on its run-time type.

#include "platform/win32/Types.h"

class __attribute__((visibility("default"))) _com_error {
public:
    explicit _com_error(HRESULT hr) : hResult(hr) {}
    HRESULT Error() const { return hResult; }

private:
    HRESULT hResult;
};

[[noreturn]] void _com_issue_error(HRESULT hr);

// Throws the COM error exception when hr is a failure; returns hr otherwise.
inline HRESULT CheckHResult(HRESULT hr) {
    if (FAILED(hr))
        _com_issue_error(hr);
    return hr;
}
