/*
 * Makes a uniquely named folder with mkdtemp, walks it recursively to report what it holds, and
 * deletes the whole tree on destruction.
 */
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace testsupport {

ScratchFolder::ScratchFolder() {
    std::string pattern = ::testing::TempDir() + "korvo-test-XXXXXX";
    std::vector<char> writable(pattern.begin(), pattern.end());
    // mkdtemp overwrites the X's in place and reads up to a terminator, hence the writable copy.
    writable.push_back('\0');
    if (mkdtemp(writable.data()) == nullptr)
        throw std::runtime_error("cannot make a folder from " + pattern);
    path = writable.data();
}

ScratchFolder::~ScratchFolder() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::set<std::string> ScratchFolder::Entries() const {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        entries.insert(std::filesystem::relative(entry.path(), path).string());
    return entries;
}

std::map<std::string, std::string> ScratchFolder::Contents() const {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        // Indexing creates the entry, so a folder stays listed with an empty string.
        std::string& content = contents[std::filesystem::relative(entry.path(), path).string()];
        // Tested first, because is_regular_file follows links and would read the target's bytes.
        if (entry.is_symlink()) {
            content = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(file), {});
        }
    }
    return contents;
}

} // namespace testsupport
