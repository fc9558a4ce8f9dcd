/*
 * Turns one command line argument into the file or the list of files to render. A numbered pattern
 * in the last path component is tried first, then an existing folder, then a single file judged by
 * its content and last as a video, so the first kind that fits wins. Patterns and folders share
 * one directory listing and both end in a sorted, non-empty list of numbered files. Problems found
 * on the way are thrown as ToolError with the BadFile code.
 */
#include "InputSelection.h"

#include "ImageFile.h"
#include "SequencePattern.h"
#include "ToolError.h"
#include "VideoContainers.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

namespace toolsupport {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& message) {
    throw ToolError(ExitCode::BadFile, message);
}

// The cast matters: std::isdigit is undefined for a negative char, which a byte of a UTF-8 name
// can be.
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsPictureName(const fs::path& path) {
    const std::string extension = LowerCase(path.extension().string());
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// Regular files of a folder, hidden ones (a render's own temporary files among them) left out.
std::vector<fs::path> VisibleFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    // A failed open or increment makes the iterator equal to the end, so the loop just stops; the
    // error is kept and reported after it rather than taken for an empty folder.
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // A separate code for each entry: a file whose type cannot be read is left out without
        // ending the whole listing.
        std::error_code ignored;
        if (!name.empty() && name.front() != '.' && entry->is_regular_file(ignored))
            files.push_back(entry->path());
    }
    if (error)
        Fail("cannot list the folder " + folder.string() + ": " + error.message());
    return files;
}

InputSelection SelectPattern(const fs::path& argument, const SequencePattern& pattern) {
    // A bare "frame_%d.png" has no parent path, and an empty path is no directory, so the current
    // folder stands in.
    const fs::path folder = argument.has_parent_path() ? argument.parent_path() : fs::path(".");
    if (!fs::is_directory(folder))
        Fail(argument.string() + ": no such folder: " + folder.string());
    InputSelection selection{InputSelection::Kind::Sequence, argument, {}};
    for (const fs::path& file : VisibleFiles(folder))
        if (const auto number = pattern.Match(file.filename().string()))
            selection.files.push_back({file, *number});
    if (selection.files.empty())
        Fail(argument.string() + ": no files match the pattern");
    // The directory lists files in no particular order, so frames are ordered by the number the
    // pattern read from each name.
    std::sort(selection.files.begin(), selection.files.end(),
              [](const SequenceFile& a, const SequenceFile& b) { return a.number < b.number; });
    return selection;
}

InputSelection SelectFolder(const fs::path& folder) {
    InputSelection selection{InputSelection::Kind::Sequence, folder, {}};
    std::vector<fs::path> pictures;
    for (const fs::path& file : VisibleFiles(folder))
        if (IsPictureName(file))
            pictures.push_back(file);
    if (pictures.empty())
        Fail(folder.string() + ": no PNG or JPEG pictures (.png, .jpg, .jpeg) in the folder");
    std::sort(pictures.begin(), pictures.end(), [](const fs::path& a, const fs::path& b) {
        return NaturalLess(a.filename().string(), b.filename().string());
    });
    // Numbers are positions counted from 1, not digits from the names: frame2.png and frame10.png
    // alone become 1 and 2.
    for (size_t i = 0; i < pictures.size(); ++i)
        selection.files.push_back({pictures[i], i + 1});
    return selection;
}

} // namespace

// Walks both names together, taking a digit run on both sides as one number and anything else byte
// by byte. No digits are converted, so a run of any length compares without overflow.
bool NaturalLess(const std::string& left, const std::string& right) {
    size_t i = 0;
    size_t j = 0;
    while (i < left.size() && j < right.size()) {
        if (IsDigit(left[i]) && IsDigit(right[j])) {
            const size_t leftStart = i;
            const size_t rightStart = j;
            while (i < left.size() && IsDigit(left[i]))
                ++i;
            while (j < right.size() && IsDigit(right[j]))
                ++j;
            // Compare the values: without leading zeros, the longer run is the larger number.
            std::string_view a(left.data() + leftStart, i - leftStart);
            std::string_view b(right.data() + rightStart, j - rightStart);
            // A run of zeros only trims to nothing, which makes zero shorter than any other value.
            const auto trim = [](std::string_view digits) {
                const size_t first = digits.find_first_not_of('0');
                return first == std::string_view::npos ? std::string_view() : digits.substr(first);
            };
            const std::string_view valueA = trim(a);
            const std::string_view valueB = trim(b);
            if (valueA.size() != valueB.size())
                return valueA.size() < valueB.size();
            if (valueA != valueB)
                return valueA < valueB;
            // Equal values with different padding still need an order: "a1" comes before "a01"
            // because its run is shorter.
            if (a.size() != b.size())
                return a.size() < b.size();
            // The runs are identical and both indexes already stand behind them, so the
            // single-character step below is skipped.
            continue;
        }
        if (left[i] != right[j])
            return static_cast<unsigned char>(left[i]) < static_cast<unsigned char>(right[j]);
        ++i;
        ++j;
    }
    // One name is used up here; the one with nothing left is smaller, and equal names give false,
    // as std::sort requires.
    return left.size() - i < right.size() - j;
}

InputSelection SelectInput(const std::string& argument) {
    const fs::path path(argument);
    // Decided from the name alone, before the disk is looked at, so a name that parses as a
    // pattern is never opened as a plain file.
    if (const auto pattern = SequencePattern::Parse(path.filename().string()))
        return SelectPattern(path, *pattern);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing path can set the error code as well, so that code gets the plain wording and
    // others, such as a denied permission, keep the system's text.
    if (!fs::exists(status))
        Fail(argument + ": " +
             (error && error != std::errc::no_such_file_or_directory ? error.message()
                                                                     : "no such file or folder"));
    if (fs::is_directory(status))
        return SelectFolder(path);
    headless::ImageFileType type = headless::ImageFileType::Other;
    try {
        type = headless::DetectImageFileType(path);
    } catch (const std::runtime_error& failure) {
        Fail(failure.what());
    }
    // Content is checked before the video type, so a PNG picture named like a video still counts
    // as a picture.
    if (type != headless::ImageFileType::Other)
        return {InputSelection::Kind::Picture, path, {}};
    if (FindVideoContainer(path) != nullptr)
        return {InputSelection::Kind::Video, path, {}};
    Fail(argument +
         ": unsupported input type: not a PNG or JPEG picture (by its content), nor a "
         "video (" +
         VideoExtensionList() + ")");
}

} // namespace toolsupport
