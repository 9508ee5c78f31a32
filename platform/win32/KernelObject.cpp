/*
 * A handle is the object's own address, cast back here for lookup or destruction.
 */
#include "platform/win32/KernelObject.h"

namespace {

bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

CKernelObject* GetKernelObject(HANDLE handle, EKernelObjectKind kind) {
    if (!IsValid(handle))
        return nullptr;
    CKernelObject* object = static_cast<CKernelObject*>(handle);
    // The virtual call reads the object, so the handle must not have been closed already.
    return object->GetKind() == kind ? object : nullptr;
}

BOOL CloseHandle(HANDLE handle) {
    if (!IsValid(handle))
        return FALSE;
    // The virtual destructor releases what the derived object owns, such as a file descriptor.
    delete static_cast<CKernelObject*>(handle);
    return TRUE;
}
