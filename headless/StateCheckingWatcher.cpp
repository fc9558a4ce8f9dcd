#include "StateCheckingWatcher.h"

namespace headless {

void StateCheckingWatcher::Before(uint32_t) {
    before = GLStateSnapshot::Capture();
    messagesBefore = log->Messages().size();
}

void StateCheckingWatcher::After(uint32_t code) {
    ++callsChecked;
    const std::string prefix = "code " + std::to_string(code) + ": ";
    for (const std::string& difference : DescribeDifferences(before, GLStateSnapshot::Capture()))
        findings.push_back(prefix + difference);
    const std::vector<DebugMessage>& messages = log->Messages();
    // Someone may have cleared the log during the call; then everything in it is new.
    for (size_t i = messagesBefore <= messages.size() ? messagesBefore : 0; i < messages.size();
         ++i)
        if (messages[i].IsError())
            findings.push_back(prefix + "GL error: " + Describe(messages[i]));
}

} // namespace headless
