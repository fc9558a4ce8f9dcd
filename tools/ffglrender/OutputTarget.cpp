/*
 * Turns the OUTPUT argument into a checked destination. ChooseOutput takes "-" first, then
 * folders, and decides the rest by file extension and numbered name, so the order of its tests
 * settles which meaning wins. Mistakes in the command and problems of the surroundings, such as an
 * unwritable folder or absent ffmpeg, end in different exit codes. Nothing is created here: a
 * missing folder is only checked for a place to make it in.
 */
#include "OutputTarget.h"

#include "ChildProcess.h"
#include "ToolError.h"
#include "WritableFolder.h"

#include <system_error>

namespace ffglrender {
namespace {

namespace fs = std::filesystem;
using toolsupport::FolderOf;
using toolsupport::RequireWritableFolder;

[[noreturn]] void Unsupported(const std::string& message) {
    throw toolsupport::ToolError(toolsupport::ExitCode::BadCommandLine, message);
}

[[noreturn]] void Unwritable(const std::string& message) {
    throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed, message);
}

std::string Types() {
    return ".png, .jpg, .webp, a numbered picture pattern, a folder, or a video (" +
           toolsupport::VideoExtensionList() + ")";
}

// An empty path means the video goes to standard output. The target keeps a pointer to the
// container rather than a copy, so the container must outlive it; the PNG format is only a filler
// that a video does not use.
OutputTarget VideoTarget(fs::path path, const toolsupport::VideoContainer& container,
                         const std::string& argument) {
    if (!toolsupport::ChildProcess::IsAvailable("ffmpeg"))
        Unwritable(argument + ": writing video needs ffmpeg, which is not on the PATH");
    return {OutputTarget::Kind::Video, std::move(path), std::nullopt,
            toolsupport::PictureFormat::Png, &container};
}

OutputTarget StandardOutput(bool singleFrame, const std::string& format) {
    // An empty format stands for png, so "-" alone writes a PNG picture. The dot is put in front
    // because the lookups take extensions as a path gives them: "webm" is looked up as ".webm".
    const std::string extension = "." + (format.empty() ? std::string("png") : format);
    if (const auto pictureFormat = toolsupport::PictureFormatOf(extension)) {
        if (!singleFrame)
            Unsupported("several frames cannot go to standard output as pictures; use --format "
                        "with a video type");
        return {OutputTarget::Kind::Picture, {}, std::nullopt, *pictureFormat, nullptr};
    }
    if (const toolsupport::VideoContainer* container = toolsupport::VideoContainerFor(extension))
        return VideoTarget({}, *container, "-");
    Unsupported("--format \"" + format +
                "\" is no output type; use png, jpg, webp or a video "
                "type (" +
                toolsupport::VideoExtensionList() + ")");
}

} // namespace

OutputTarget ChooseOutput(const std::string& argument, bool singleFrame,
                          const std::string& format) {
    if (argument == "-")
        return StandardOutput(singleFrame, format);
    const fs::path path(argument);
    std::error_code error;
    // A trailing slash names a folder even when it does not exist yet; without the slash only an
    // existing folder counts, and a missing "out" goes on to the extension check.
    if (argument.back() == '/' || fs::is_directory(path, error)) {
        // "out/" has an empty file name, so its parent path "out" is taken instead; otherwise the
        // folder's own parent could not be found from it below.
        fs::path folder = path.lexically_normal();
        if (!folder.has_filename() && folder.has_parent_path())
            folder = folder.parent_path();
        // A missing output folder is made, inside a folder that exists.
        RequireWritableFolder(fs::is_directory(folder, error) ? folder : FolderOf(folder),
                              argument);
        return {OutputTarget::Kind::Folder, folder, std::nullopt, toolsupport::PictureFormat::Png,
                nullptr};
    }
    const std::string extension = path.extension().string();
    const std::optional<toolsupport::PictureFormat> pictureFormat =
        toolsupport::PictureFormatOf(extension);
    const toolsupport::VideoContainer* container = toolsupport::VideoContainerFor(extension);
    std::optional<toolsupport::SequencePattern> pattern =
        toolsupport::SequencePattern::Parse(path.filename().string());
    // Tested before the container is used, so a numbered name with a video extension is refused
    // rather than written as one video.
    if (pattern && !pictureFormat)
        Unsupported(argument + ": numbered output must be pictures (.png, .jpg, .webp)");
    if (!pictureFormat && container == nullptr)
        Unsupported(argument + ": unsupported output type \"" + extension + "\"; use " + Types());
    const fs::path folder = FolderOf(path);
    // Numbered pictures fill a folder, which is made when missing, as a folder output is.
    const bool numbered = pictureFormat && (pattern || !singleFrame);
    // With several frames and "new/out.png", a missing "new" passes as long as the folder around
    // it is writable. A single picture or a video gets no such leeway: its own folder must exist.
    RequireWritableFolder(
        numbered && !fs::is_directory(folder, error) ? FolderOf(folder.lexically_normal()) : folder,
        argument);
    if (container != nullptr)
        return VideoTarget(path, *container, argument);
    if (pattern)
        return {OutputTarget::Kind::NumberedPictures, folder, std::move(pattern), *pictureFormat,
                nullptr};
    if (singleFrame)
        return {OutputTarget::Kind::Picture, path, std::nullopt, *pictureFormat, nullptr};
    // The path member holds the folder alone and the file name moves into the pattern, so only the
    // stem is passed on.
    return {OutputTarget::Kind::NumberedPictures, folder,
            toolsupport::SequencePattern::Numbered(path.stem().string(), extension), *pictureFormat,
            nullptr};
}

} // namespace ffglrender
