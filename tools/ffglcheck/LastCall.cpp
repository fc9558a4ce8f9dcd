/*
 * Writes the function code and context of a plugin call into one fixed-size record before the
 * call, and marks it returned afterwards. The record lies in an anonymous shared mapping, so it
 * outlasts a child that is killed, and the parent turns it into JSON and then into a sentence.
 * AnnounceCall fills only a variable of its own process, which Before copies into the record and
 * After drops. Until ClearLastCall has made the mapping, nothing is recorded, and LastCall and
 * DiedWhileLoading report nothing.
 */
#include "LastCall.h"

#include "FunctionCodes.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace ffglcheck {
namespace {

// Holds its bytes inline: a std::string member could point into the child's own heap, which the
// parent cannot read.
struct SharedRecord {
    uint32_t made;
    uint32_t returned;
    uint32_t code;
    uint32_t announced;
    uint32_t loading;
    uint64_t instance;
    uint64_t frame;
    char step[240];
};

// Announced by the check for the next call only.
struct Announcement {
    uint64_t instance = 0;
    uint64_t frame = 0;
    std::string step;
};

SharedRecord* shared = nullptr;
std::optional<Announcement> announced;

std::string FunctionName(uint32_t code) {
    const FunctionCode* known = FindFunctionCode(code);
    return known != nullptr ? known->name : "code " + std::to_string(code);
}

} // namespace

void ClearLastCall() {
    if (shared == nullptr) {
        void* memory = mmap(nullptr, sizeof(SharedRecord), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::runtime_error("cannot map memory for the record of the last call");
        shared = static_cast<SharedRecord*>(memory);
    }
    // Also clears loading, so that one child's death while loading is not blamed on the next.
    std::memset(shared, 0, sizeof(SharedRecord));
}

void AnnounceCall(const void* instance, uint64_t frame, const std::string& step) {
    announced = Announcement{reinterpret_cast<uint64_t>(instance), frame, step};
}

void AnnounceLoading(bool loading) {
    if (shared != nullptr)
        shared->loading = loading ? 1 : 0;
}

bool DiedWhileLoading() {
    return shared != nullptr && shared->loading != 0;
}

void LastCallWatcher::Before(uint32_t code) {
    if (shared == nullptr)
        return;
    shared->returned = 0;
    shared->code = code;
    shared->announced = announced ? 1 : 0;
    shared->instance = announced ? announced->instance : 0;
    shared->frame = announced ? announced->frame : 0;
    const std::string step = announced ? announced->step : std::string();
    // A step of 300 bytes is cut to 239, which leaves the last of the 240 for the terminator.
    const size_t length = std::min(step.size(), sizeof shared->step - 1);
    std::memcpy(shared->step, step.data(), length);
    shared->step[length] = '\0';
    shared->made = 1;
}

void LastCallWatcher::After(uint32_t) {
    // Without this, a later call that nobody announced would be recorded with this call's instance
    // and step.
    announced.reset();
    if (shared != nullptr)
        shared->returned = 1;
}

std::optional<nlohmann::json> LastCall() {
    if (shared == nullptr || shared->made == 0)
        return std::nullopt;
    nlohmann::json call{{"function", FunctionName(shared->code)},
                        {"code", shared->code},
                        {"returned", shared->returned != 0}};
    if (shared->announced != 0) {
        char instance[32];
        std::snprintf(instance, sizeof instance, "0x%llx",
                      static_cast<unsigned long long>(shared->instance));
        // A global call, announced with a null instance, gets a step but neither instance nor
        // frame; DescribeLastCall therefore tests for the keys.
        if (shared->instance != 0) {
            call["instance"] = instance;
            call["frame"] = shared->frame;
        }
        call["step"] = std::string(shared->step, strnlen(shared->step, sizeof shared->step));
    }
    return call;
}

std::string DescribeLastCall(const nlohmann::json& call) {
    std::string text = call.at("function").get<std::string>() + " (code " +
                       std::to_string(call.at("code").get<uint32_t>()) + ")";
    if (call.contains("instance"))
        text += " on instance " + call.at("instance").get<std::string>() + ", its frame " +
                std::to_string(call.at("frame").get<uint64_t>());
    if (call.contains("step") && !call.at("step").get<std::string>().empty())
        text += ", during \"" + call.at("step").get<std::string>() + "\"";
    text += call.at("returned").get<bool>() ? "; it had returned" : "; it did not return";
    return text;
}

} // namespace ffglcheck
