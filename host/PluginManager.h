// Root of every instance: the host parameter table and the capability fields the host asks about.
#pragma once

#include "HostParamEntry.h"

#include <cstdint>
#include <string>
#include <vector>

// Owns the parameter entries and the input, time and orientation settings. Subclasses set the
// protected capability fields directly, and the accessors only read them back, apart from
// EnableTopLeftOrientation and the mutable HostParams.
class CFFGLPluginManager {
public:
    explicit CFFGLPluginManager(bool topLeftOrientationSupported);
    // Virtual so that deleting an instance through a base pointer runs the effect's own
    // destructor.
    virtual ~CFFGLPluginManager();

    CFFGLPluginManager(const CFFGLPluginManager&) = delete;
    CFFGLPluginManager& operator=(const CFFGLPluginManager&) = delete;

    // Declare operations: each appends a fresh entry changed as its kind needs.
    void DeclareValueEntry(uint32_t index, const std::string& name, uint32_t type,
                           float defaultValue);
    // The default is stored as 1.0 for true and 0.0 for false.
    void DeclareSwitchEntry(uint32_t index, const std::string& name, uint32_t type,
                            bool defaultValue);
    void DeclareOptionEntry(uint32_t index, const std::string& name, uint32_t elementCount,
                            float defaultValue);
    void DeclareBufferEntry(uint32_t index, const std::string& name, uint32_t elementCount,
                            uint32_t usage);
    void DeclareTextEntry(uint32_t index, const std::string& name, uint32_t type,
                          const std::string& defaultText);
    void DeclareFileEntry(uint32_t index, const std::string& name,
                          std::vector<std::string> fileExtensions, const std::string& defaultPath);

    // Edit operations: an index no entry carries makes each of them do nothing.
    void SetEntryElement(uint32_t index, uint32_t elementIndex, const std::string& label,
                         float value);
    // Replaces the whole list, and only for an FF_TYPE_OPTION entry whose labels and values are
    // equal in number.
    void SetEntryElements(uint32_t index, std::vector<std::string> labels,
                          const std::vector<float>& values, bool notify);
    // With notify set, a change flag is raised only if the visibility really changes;
    // SetEntryDisplayName follows the same rule.
    void SetEntryVisible(uint32_t index, bool visible, bool notify);
    void SetEntryRange(uint32_t index, float low, float high);
    void SetEntryGroup(uint32_t index, const std::string& group);
    void SetEntryDisplayName(uint32_t index, std::string displayName, bool notify);
    // Adds the bits to those already pending and clears none.
    void RaiseEntryFlags(uint32_t index, uint64_t bits);

    // Null when no entry has the index. The pointer goes stale when a later declare makes the
    // vector reallocate, so look it up again rather than keep it.
    HostParamEntry* FindEntry(uint32_t index);
    const HostParamEntry* FindEntry(uint32_t index) const;

    // The mutable form bypasses the edit operations, so callers changing an entry here must raise
    // its change flags themselves.
    std::vector<HostParamEntry>& HostParams() { return hostParams; }
    const std::vector<HostParamEntry>& HostParams() const { return hostParams; }

    int32_t MinInputs() const { return minInputs; }
    int32_t MaxInputs() const { return maxInputs; }
    bool TimeSupported() const { return timeSupported; }
    bool TopLeftOrientationSupported() const { return topLeftOrientationSupported; }
    bool TopLeftOrientationEnabled() const { return topLeftOrientationEnabled != 0; }
    // Sets the flag without consulting topLeftOrientationSupported, and no method here turns it
    // off again.
    void EnableTopLeftOrientation() { topLeftOrientationEnabled = 1; }

protected:
    std::vector<HostParamEntry> hostParams;
    int32_t minInputs = 0;
    // CFFGLPlugin::GetInputStatus accepts only input indices below this, so an effect that takes
    // inputs must raise it.
    int32_t maxInputs = 0;
    bool timeSupported = true;
    bool topLeftOrientationSupported;
    int32_t topLeftOrientationEnabled = 0;

private:
    HostParamEntry& Append(uint32_t index, const std::string& name, uint32_t type);
};
