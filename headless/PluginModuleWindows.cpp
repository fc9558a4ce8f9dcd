/*
 * Loads, queries and closes a plugin through the Windows loader. Open converts the UTF-8 path to
 * UTF-16 and hands the resulting handle to a PluginModule, whose destructor gives it back.
 */
#include "PluginModule.h"

#include "ModuleFileSize.h"
#include "WindowsErrorText.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdexcept>

namespace headless {
namespace {

std::wstring WidePath(const std::string& path) {
    // With no buffer the call only measures. The size passed leaves out the terminator, so the
    // length does too: "é.dll" is 6 bytes and gives 5 wide characters.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
    // A length of 0 means failure except for an empty path, which becomes an empty wide string.
    if (length <= 0 && !path.empty())
        throw std::runtime_error(path + ": the path is not valid UTF-8");
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                        length);
    return wide;
}

} // namespace

PluginModule PluginModule::Open(const std::string& path) {
    RefuseCutShortModule(path);
    // Wide: plugin folders under a user's documents may have any name.
    HMODULE module = LoadLibraryW(WidePath(path).c_str());
    if (module == nullptr)
        throw std::runtime_error("LoadLibrary failed: " + path + ": " + LastWindowsErrorText());
    return PluginModule(path, module);
}

// A moved-from module has a null handle and releases nothing.
PluginModule::~PluginModule() {
    if (handle != nullptr)
        FreeLibrary(static_cast<HMODULE>(handle));
}

PluginModule::ExportedFunction PluginModule::Export(const char* name) const {
    const FARPROC function = GetProcAddress(static_cast<HMODULE>(handle), name);
    if (function == nullptr)
        throw std::runtime_error(path + ": missing export " + name + ": " + LastWindowsErrorText());
    return reinterpret_cast<ExportedFunction>(function);
}

} // namespace headless
