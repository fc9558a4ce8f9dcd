// What a test can ask of a test plugin from outside the process boundary: a record of the
// instance calls in the order they arrived, and an exception on demand.
#pragma once

#include <string>

namespace testplugin {

// Appends name as one line to the call log, if a test named one.
void RecordCall(const std::string& name);

// Throws std::runtime_error when the test asked for operation to throw.
void ThrowIfRequested(const char* operation);

} // namespace testplugin
