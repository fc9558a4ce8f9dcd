// Where the build puts the shipped plugin and the test plugins that tests load with dlopen.
#pragma once

#include <string>

inline const std::string ShippedPluginPath = KORVO_PLUGIN_DIR "/KorvoiVura.so";
inline const std::string ProbePluginPath = KORVO_TEST_PLUGIN_DIR "/KorvoTestProbe.so";
inline const std::string CapabilityPluginPath = KORVO_TEST_PLUGIN_DIR "/KorvoTestCapabilities.so";
