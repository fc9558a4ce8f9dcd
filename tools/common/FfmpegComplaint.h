// What ffmpeg or ffprobe wrote to its standard error, said for a person: without the addresses
// of its internal objects ("[mov,mp4,... @ 0x55d2...]") and the file name it repeats, and with
// the common faults of a file in words.
#pragma once

#include <filesystem>
#include <string>

namespace toolsupport {

// complaint: ChildProcess::Complaint() of an ffmpeg or ffprobe that read file.
std::string ComplaintInWords(const std::string& complaint, const std::filesystem::path& file);

} // namespace toolsupport
