// One parameter as the host sees it: description, defaults and pending change flags. The current
// value lives in the toolkit's parameter object, not here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ValueSpan {
    float low = 0.0f;
    float high = 1.0f;
};

struct EntryElement {
    std::string label;
    float value = 0.0f;
};

struct HostParamEntry {
    uint32_t index = 0;
    std::string name;
    std::string displayName;
    uint32_t type = 0;
    std::vector<EntryElement> elements;
    std::vector<uint32_t> separators;
    uint32_t usage = 0;
    bool visible = true;
    ValueSpan range;
    float defaultValue = 0.0f;
    std::string defaultText;
    std::vector<std::string> fileExtensions;
    uint64_t changeFlags = 0;
    std::string group;
};
