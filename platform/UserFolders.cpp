/*
 * Finds the home and documents folders by platform. Windows asks the shell and the environment;
 * elsewhere the home folder comes from HOME or the user database, and the documents folder is
 * built on it. On Linux the user-dirs text is parsed line by line first, with home/Documents as
 * the fallback. A failed step yields an empty string, which callers must check before appending to
 * it.
 */
#include "UserFolders.h"

#include "Environment.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "WideText.h"
#else
#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>
#endif

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix compares unequal
    // instead of failing.
    return text.substr(0, prefix.size()) == prefix;
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
}

std::string WithoutTrailingSlashes(std::string path) {
    // Stops at one character so that the root "/" survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The quoted value of one XDG_DOCUMENTS_DIR line, shell escapes undone; empty when the line is
// not one.
std::string DocumentsLineValue(std::string_view line, std::string_view home) {
    constexpr std::string_view Key = "XDG_DOCUMENTS_DIR";
    constexpr std::string_view HomeVariable = "$HOME";
    SkipBlanks(line);
    if (!StartsWith(line, Key))
        return std::string();
    line.remove_prefix(Key.size());
    SkipBlanks(line);
    // This also rejects longer names that begin with the key, such as XDG_DOCUMENTS_DIRS.
    if (!StartsWith(line, "="))
        return std::string();
    line.remove_prefix(1);
    SkipBlanks(line);
    if (!StartsWith(line, "\""))
        return std::string();
    line.remove_prefix(1);

    std::string path;
    if (StartsWith(line, HomeVariable)) {
        line.remove_prefix(HomeVariable.size());
        // "$HOMEWORK/x" names another variable.
        if (home.empty() || line.empty() || (line.front() != '/' && line.front() != '"'))
            return std::string();
        // Only $HOME has been removed, so the loop below appends the rest: with home /home/u,
        // "$HOME/Docs" becomes /home/u/Docs.
        path.assign(home);
    } else if (!StartsWith(line, "/")) {
        // Relative paths and other variables are not expanded, so such a line counts as unusable.
        return std::string();
    }
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Only an unescaped quote ends the value; whatever follows it on the line is ignored.
        if (c == '"')
            return path;
        // The backslash is dropped and the next character kept as it is, so an escaped quote joins
        // the path instead of ending it.
        if (c == '\\' && i + 1 < line.size())
            path.push_back(line[++i]);
        else
            path.push_back(c);
    }
    // No closing quote.
    return std::string();
}

} // namespace

std::string DocumentsDirFromUserDirs(std::string_view userDirs, std::string_view home) {
    // Trimmed the same way as each value below, so that "$HOME/" and "$HOME" both compare equal to
    // home.
    const std::string homeFolder = WithoutTrailingSlashes(std::string(home));
    std::string documents;
    while (!userDirs.empty()) {
        const size_t end = userDirs.find('\n');
        const std::string_view line = userDirs.substr(0, end);
        // A last line without a newline consumes all that remains, which ends the loop.
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        // An unusable line leaves an earlier result standing, but one naming home clears it:
        // "$HOME/Docs" followed by "$HOME/" gives an empty result.
        std::string value = WithoutTrailingSlashes(DocumentsLineValue(line, homeFolder));
        if (value.empty())
            continue;
        // Like a shell reading the file, the last assignment counts.
        documents = value == homeFolder ? std::string() : std::move(value);
    }
    return documents;
}

#if defined(_WIN32)

namespace {

using FolderPathFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);

constexpr int PersonalFolder = 0x0005; // CSIDL_PERSONAL
constexpr DWORD CurrentPath = 0;       // SHGFP_TYPE_CURRENT

// Looked up once per process. shell32 stays loaded: the function is kept.
FolderPathFunction ShellFolderPath() {
    // Initialisation of a local static runs once even when threads race here; a failed lookup is
    // kept as null too.
    static const FolderPathFunction function = []() -> FolderPathFunction {
        HMODULE shell = LoadLibraryW(L"shell32.dll");
        if (shell == nullptr)
            return nullptr;
        return reinterpret_cast<FolderPathFunction>(
            reinterpret_cast<void*>(GetProcAddress(shell, "SHGetFolderPathW")));
    }();
    return function;
}

} // namespace

std::string UserDocumentsFolder() {
    const FolderPathFunction folderPath = ShellFolderPath();
    if (folderPath == nullptr)
        return std::string();
    // SHGetFolderPathW takes no buffer size and expects room for MAX_PATH characters.
    wchar_t path[MAX_PATH] = {};
    if (FAILED(folderPath(nullptr, PersonalFolder, nullptr, CurrentPath, path)))
        return std::string();
    return Utf8FromWide(path);
}

std::string UserProfileFolder() {
    return EnvironmentText("USERPROFILE");
}

#else

std::string UserProfileFolder() {
    std::string home = EnvironmentText("HOME");
    if (!home.empty())
        return WithoutTrailingSlashes(std::move(home));
    // Hosts started by a service manager may have no HOME.
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    // A return of 0 with found still null means the user has no entry, so both need checking.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr)
        return std::string();
    // pw_dir points into buffer, so the text is copied into a string before buffer is destroyed.
    return WithoutTrailingSlashes(found->pw_dir);
}

#if defined(__APPLE__)

std::string UserDocumentsFolder() {
    const std::string home = UserProfileFolder();
    return home.empty() ? std::string() : home + "/Documents";
}

#else

std::string UserDocumentsFolder() {
    // May be empty; an absolute XDG_CONFIG_HOME still lets the file be read, though only its
    // absolute paths are then usable.
    const std::string home = UserProfileFolder();
    std::string configHome = EnvironmentText("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (configHome.empty() || configHome.front() != '/')
        configHome = home.empty() ? std::string() : home + "/.config";
    if (!configHome.empty()) {
        // A missing file needs no check: the text stays empty, no folder is found, and the
        // fallback below applies.
        std::ifstream file(configHome + "/user-dirs.dirs", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::string documents = DocumentsDirFromUserDirs(text.str(), home);
        if (!documents.empty())
            return documents;
    }
    // Also reached when the file points documents at home itself, since that parses to an empty
    // result.
    return home.empty() ? std::string() : home + "/Documents";
}

#endif
#endif
