// The last call into the plugin, kept in memory that the validator shares with a check's process,
// so that a crash or a hang inside the plugin can be pinned to a call: its function code, the
// instance, that instance's frame and the step of the check that made it.
#pragma once

#include "PluginLibrary.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace ffglcheck {

// Clears the shared record, making it on first use; the validator calls it before it forks a
// check's process, which inherits the mapping.
void ClearLastCall();

// What the check is about to call: the instance (null for a global call), its frame (the count of
// its FF_PROCESS_OPENGL calls, this one included), the step's name. Kept until the call returns.
void AnnounceCall(const void* instance, uint64_t frame, const std::string& step);

// Said before the check's process loads the plugin (dlopen, FF_INITIALISE_V2, FF_GET_INFO) and
// again once it has: a process that ends in between crashed while loading, which every other
// check would repeat.
void AnnounceLoading(bool loading);
// Whether the check's process was loading the plugin when it ended.
bool DiedWhileLoading();

// Records every call into the plugin, with what was announced for it.
class LastCallWatcher : public headless::CallWatcher {
public:
    void Before(uint32_t code) override;
    void After(uint32_t code) override;
};

// The last call the check's process made, as JSON (function, code, instance, frame, step,
// returned); empty when it made none.
std::optional<nlohmann::json> LastCall();

// "FF_PROCESS_OPENGL (code 17) on instance 0x..., its frame 12, during "frame 12"; it did not
// return".
std::string DescribeLastCall(const nlohmann::json& call);

} // namespace ffglcheck
