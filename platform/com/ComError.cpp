/*
 * Throws from one place the exception that CheckHResult raises.
 */
#include "platform/com/ComError.h"

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }
