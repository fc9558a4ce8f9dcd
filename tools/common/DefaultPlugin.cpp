/*
 * The path is fixed when the tool is built, not looked up.
 */
#include "DefaultPlugin.h"

namespace toolsupport {

std::filesystem::path DefaultPluginPath() {
    return KORVO_DEFAULT_PLUGIN_PATH;
}

} // namespace toolsupport
