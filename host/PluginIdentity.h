// The process-wide identity record: the info and extended-info blocks the host reads, and the
// factory that makes instances of the plugin's effect class.
#pragma once

#include "FFGLTypes.h"

#include <cstdint>
#include <string>

class CFFGLPlugin;

// What an effect supplies to register itself.
struct PluginDescriptor {
    std::string identifier; // four characters
    std::string name;
    std::string description;
    std::string about;
    uint32_t majorVersion = 1;
    uint32_t minorVersion = 0;
};

using PluginFactory = FFResult (*)(CFFGLPlugin** instance);
using PluginHook = FFResult (*)();

class CFFGLPluginIdentity {
public:
    CFFGLPluginIdentity(const PluginDescriptor& descriptor, PluginFactory factory);

    CFFGLPluginIdentity(const CFFGLPluginIdentity&) = delete;
    CFFGLPluginIdentity& operator=(const CFFGLPluginIdentity&) = delete;

    const FFGLInfoBlock* Info() const { return &blocks.info; }
    const FFGLExtendedInfoBlock* ExtendedInfo() const { return &blocks.extended; }
    PluginFactory CreateEffectInstance() const { return factory; }
    PluginHook InitialiseHook() const { return initialiseHook; }
    PluginHook DeinitialiseHook() const { return deinitialiseHook; }

private:
    FFGLIdentityBlocks blocks{};
    std::string about;
    std::string description;
    PluginFactory factory;
    PluginHook initialiseHook = nullptr;
    PluginHook deinitialiseHook = nullptr;
};

// The record the entry point answers from; null until an effect has registered.
const CFFGLPluginIdentity* RegisteredIdentity();

// Builds the process-wide identity record. Called once, during static initialisation, through a
// PluginRegistration object in the effect's own source file.
void RegisterEffect(const PluginDescriptor& descriptor, PluginFactory factory);

struct PluginRegistration {
    PluginRegistration(const PluginDescriptor& descriptor, PluginFactory factory) {
        RegisterEffect(descriptor, factory);
    }
};

// The factory of an effect class. A constructor that throws releases the memory and lets the
// exception reach the caller (the entry point turns it into a failure answer).
template <typename Effect> FFResult CreateEffectInstance(CFFGLPlugin** instance) {
    *instance = new Effect();
    return FF_SUCCESS;
}
