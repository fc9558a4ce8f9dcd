#include "OutputTarget.h"

#include "ChildProcess.h"
#include "ToolError.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace ffglrender {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& message) {
    throw ToolError(ExitCode::BadFile, message);
}

std::string LowerExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

void RequireFolder(const fs::path& folder, const std::string& argument) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        Fail(argument + ": no such folder: " + folder.string());
}

} // namespace

OutputTarget ChooseOutput(const std::string& argument, bool singleFrame) {
    const fs::path path(argument);
    std::error_code error;
    if (argument.back() == '/' || fs::is_directory(path, error)) {
        fs::path folder = path.lexically_normal();
        if (!folder.has_filename() && folder.has_parent_path())
            folder = folder.parent_path();
        // A missing output folder is made, inside a folder that exists.
        if (!fs::is_directory(folder, error))
            RequireFolder(FolderOf(folder), argument);
        return {OutputTarget::Kind::Folder, folder, std::nullopt, nullptr};
    }
    RequireFolder(FolderOf(path), argument);
    const std::string extension = LowerExtension(path);
    if (auto pattern = SequencePattern::Parse(path.filename().string())) {
        if (extension != ".png")
            Fail(argument + ": numbered output must be PNG pictures (.png)");
        return {OutputTarget::Kind::NumberedPictures, FolderOf(path), std::move(pattern), nullptr};
    }
    if (extension == ".png") {
        if (singleFrame)
            return {OutputTarget::Kind::Picture, path, std::nullopt, nullptr};
        return {OutputTarget::Kind::NumberedPictures, FolderOf(path),
                SequencePattern::Numbered(path.stem().string(), path.extension().string()),
                nullptr};
    }
    if (const VideoContainer* container = FindVideoContainer(path)) {
        if (!toolsupport::ChildProcess::IsAvailable("ffmpeg"))
            Fail(argument + ": writing video needs ffmpeg, which is not on the PATH");
        return {OutputTarget::Kind::Video, path, std::nullopt, container};
    }
    if (extension == ".jpg" || extension == ".jpeg")
        Fail(argument + ": cannot write JPEG; pictures are written as PNG (.png)");
    Fail(argument + ": unsupported output type \"" + path.extension().string() +
         "\"; use .png, a numbered .png pattern, a folder, or a video (" + VideoExtensionList() +
         ")");
}

} // namespace ffglrender
