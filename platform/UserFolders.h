// The user's own folders as the platform reports them: UTF-8 paths without a trailing separator,
// empty when the platform knows none.
#pragma once

#include <string>
#include <string_view>

// Windows: the shell's personal (documents) folder, asked of shell32, which is loaded on first
// use rather than imported. Linux: XDG_DOCUMENTS_DIR from the user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, by default ~/.config/user-dirs.dirs), else ~/Documents.
// macOS: ~/Documents.
std::string UserDocumentsFolder();

// Windows: USERPROFILE. Elsewhere: HOME, else the home folder of the user database.
std::string UserProfileFolder();

// The documents folder a user-dirs file sets: its last XDG_DOCUMENTS_DIR line of the form
// "$HOME/path" (relative to home) or "/path". Empty when no line sets one usably, and when it is
// home itself, which is how that file switches a folder off.
std::string DocumentsDirFromUserDirs(std::string_view userDirs, std::string_view home);
