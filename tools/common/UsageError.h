// A mistake on a tool's command line. The message is one line, fit to print after the tool's
// name.
#pragma once

#include <stdexcept>

namespace toolsupport {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace toolsupport
