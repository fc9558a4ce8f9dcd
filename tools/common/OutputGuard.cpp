/*
 * Keeps a record of the files a command reads and writes, keyed by identity on disk, and refuses
 * outputs that collide with it. Inputs have to be protected before outputs are claimed or checked,
 * because each test sees just what was recorded earlier. Claiming an output runs the same check
 * that can be repeated before the file is put in place, then records it as written. Refusals are
 * thrown as ToolError with the BadCommandLine code.
 */
#include "OutputGuard.h"

#include "ToolError.h"

#include <sys/stat.h>
#include <unistd.h>

namespace toolsupport {
namespace {

std::string Described(const std::string& role) {
    if (role == "INPUT")
        return "the input";
    if (role == OutputGuard::mainOutput)
        return "the output";
    return "the " + role + " file";
}

} // namespace

OutputGuard::Identity OutputGuard::IdentityOf(const std::filesystem::path& path) {
    struct stat status {};
    // stat follows symbolic links, so a link and its target get the same device and inode.
    if (stat(path.c_str(), &status) == 0)
        return std::make_pair(status.st_dev, status.st_ino);
    std::error_code error;
    // Resolves the part of the path that exists and normalizes the rest, so two spellings of a
    // file still to be created compare equal.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path, error).lexically_normal() : canonical;
}

void OutputGuard::ProtectInput(const std::filesystem::path& path, const std::string& role) {
    const Identity identity = IdentityOf(path);
    // An input that does not exist is not recorded, as there is nothing to overwrite. Protecting
    // the same file again replaces its role and name.
    if (std::holds_alternative<std::pair<dev_t, ino_t>>(identity))
        files.insert_or_assign(identity, Use{role, path.string(), true});
}

void OutputGuard::RefuseIfTaken(const std::string& name, const Identity& identity,
                                const std::string& role) const {
    const auto known = files.find(identity);
    // A file that is read is refused under any role; a written one only under a different role, so
    // an output can be checked again after its own claim.
    if (known != files.end() && known->second.read)
        throw ToolError(ExitCode::BadCommandLine, name + " is " + Described(known->second.role) +
                                                      "; " + Described(role) +
                                                      " must not replace it");
    if (known != files.end() && known->second.role != role)
        throw ToolError(ExitCode::BadCommandLine, name + " is " + Described(known->second.role) +
                                                      " too; give " + Described(role) +
                                                      " a name of its own");
}

void OutputGuard::Claim(const std::filesystem::path& path, const std::string& role) {
    Check(path, role);
    files.emplace(IdentityOf(path), Use{role, path.string(), false});
}

// Only compares and records nothing. A closed standard output makes fstat fail and passes; files
// known by path alone cannot match a device and inode.
void OutputGuard::ClaimStandardOutput() {
    struct stat status {};
    if (fstat(STDOUT_FILENO, &status) != 0)
        return;
    const auto known = files.find(std::make_pair(status.st_dev, status.st_ino));
    if (known != files.end())
        throw ToolError(ExitCode::BadCommandLine,
                        "standard output is " + known->second.name + ", " +
                            Described(known->second.role) +
                            "; send the output to another file or a program");
}

void OutputGuard::Check(const std::filesystem::path& path, const std::string& role) const {
    const Identity identity = IdentityOf(path);
    // Runs before the existence test, so overwriting never lifts the protection of an input and
    // the message does not suggest -y for it.
    RefuseIfTaken(path.string(), identity, role);
    // A symbolic link to nothing is still a name the output would replace.
    std::error_code ignored;
    const bool exists = std::holds_alternative<std::pair<dev_t, ino_t>>(identity) ||
                        std::filesystem::is_symlink(path, ignored);
    if (exists && !overwrite)
        throw ToolError(ExitCode::BadCommandLine,
                        path.string() + " already exists; add -y to replace it");
}

void OutputGuard::CheckFolder(const std::filesystem::path& folder) const {
    // Matches the folder itself and not its contents: a subfolder has an identity of its own and
    // passes.
    const auto known = files.find(IdentityOf(folder));
    if (known != files.end() && known->second.read)
        throw ToolError(ExitCode::BadCommandLine,
                        folder.string() + " is the input folder; write the output into another "
                                          "folder");
}

} // namespace toolsupport
