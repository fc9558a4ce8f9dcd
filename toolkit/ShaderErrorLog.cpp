#include "ShaderErrorLog.h"

#include "DebugOutput.h"

#include <cstdio>
#include <string>

namespace ffglex {

void LogShaderError(std::string_view prefix, std::string_view message) {
    // Drivers end their logs with a line break; the line break is ours to add.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.remove_suffix(1);
    std::string line;
    line.reserve(prefix.size() + message.size());
    line.append(prefix).append(message);
    WriteDebuggerLine(line);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace ffglex
