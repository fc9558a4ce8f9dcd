// The report of a run: one line per check as it finishes, a closing count, and the JSON form.
#pragma once

#include "CheckResult.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace ffglcheck {

struct CheckedRun {
    std::string name;
    CheckResult result;
};

// "PASS  name              summary", then each failure and detail indented under it, and for a
// failed check the tail of what its process wrote.
void PrintCheck(std::ostream& out, const CheckedRun& check);
// "12 passed, 1 failed, 0 skipped"
std::string CountLine(const std::vector<CheckedRun>& checks);

nlohmann::json RunJson(const std::string& pluginPath, int level, uint64_t seed,
                       const std::vector<CheckedRun>& checks);

} // namespace ffglcheck
