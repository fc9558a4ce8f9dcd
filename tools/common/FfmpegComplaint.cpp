/*
 * Rewrites a one-line complaint piece by piece. The text is split at "; ", each piece loses object
 * addresses and a leading file name, known faults are replaced by plain words, and the distinct
 * pieces are joined again in their first order.
 */
#include "FfmpegComplaint.h"

#include "VideoProbe.h"

#include <algorithm>
#include <regex>
#include <vector>

namespace toolsupport {
namespace {

struct Translation {
    const char* ffmpegSays;
    const char* inWords;
};

// What ffmpeg adds after most other faults of a file, too.
constexpr const char* unknownContents = "not a video or picture that ffmpeg knows";
const Translation translations[] = {
    {"Invalid data found when processing input", unknownContents},
    {"moov atom not found",
     "no whole MP4 or MOV video: cut short, or another kind of file under that name (its index, "
     "the moov atom, is missing)"},
    {"No such file or directory", "no such file"},
    {"Permission denied", "no permission to read it"},
    {"End of file", "the file ends too early"},
};

} // namespace

std::string ComplaintInWords(const std::string& complaint, const std::filesystem::path& file) {
    static const std::regex objectAddress(R"(\[[^\]]* @ 0x[0-9a-fA-F]+\] *)");
    const std::string fileName = FfmpegFileName(file) + ": ";
    std::vector<std::string> parts;
    size_t start = 0;
    // An empty complaint still makes one pass, whose empty piece is dropped, so the answer is
    // empty. After the last piece, start lies beyond the size and the loop ends.
    while (start <= complaint.size()) {
        size_t end = complaint.find("; ", start);
        if (end == std::string::npos)
            end = complaint.size();
        std::string part =
            std::regex_replace(complaint.substr(start, end - start), objectAddress, "");
        // The name is only looked for at the very start, so the address before it must already be
        // gone.
        if (part.compare(0, fileName.size(), fileName) == 0)
            part.erase(0, fileName.size());
        // A match replaces the whole piece, including any detail around the known phrase.
        for (const Translation& translation : translations)
            if (part.find(translation.ffmpegSays) != std::string::npos)
                part = translation.inWords;
        // Comparing after translation merges pieces that differ only in their details. With no
        // duplicates left, removing unknownContents from two or more pieces always leaves at least
        // one.
        if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end())
            parts.push_back(part);
        start = end + 2;
    }
    // A named fault says more than "not a video".
    if (parts.size() > 1)
        parts.erase(std::remove(parts.begin(), parts.end(), unknownContents), parts.end());
    std::string words;
    for (const std::string& part : parts)
        words += (words.empty() ? "" : "; ") + part;
    return words;
}

} // namespace toolsupport
