// Base of every plugin instance: what the host tells an instance, and the operations through
// which the entry point reaches it. Each has a working default that higher layers replace.
#pragma once

#include "FFGLTypes.h"
#include "PluginManager.h"

#include <cstdint>
#include <string>

class CFFGLPlugin : public CFFGLPluginManager {
public:
    explicit CFFGLPlugin(bool topLeftOrientationSupported);
    ~CFFGLPlugin() override;

    virtual FFResult InitialiseGL(const FFGLViewportStruct* viewport);
    virtual FFResult ReleaseGL();
    // A text pointer as a full address, or a failure answer (0 or FF_FAIL).
    virtual FFAnswer GetParameterDisplay(uint32_t index);
    virtual FFResult SetParameterValue(uint32_t index, float value);
    virtual FFResult SetParameterText(uint32_t index, const char* text);
    virtual float GetParameterValue(uint32_t index);
    virtual FFAnswer GetParameterText(uint32_t index);
    virtual FFResult ProcessOpenGL(ProcessOpenGLStruct* request);
    virtual FFResult SetTime(double seconds);
    virtual void SetBeatInfo(float bpm, float barPhase);
    virtual void SetHostInfo(const char* name, const char* version);
    virtual void SetSampleRate(int32_t rate);
    // Runs before the host collects pending change flags, so a subclass can raise some first.
    virtual void UpdateParameterEvents();
    virtual FFResult GetInputStatus(uint32_t inputIndex);
    virtual const char* GetShortName();
    virtual FFResult Connect();
    virtual FFResult Disconnect();
    virtual FFResult Resize(const FFGLViewportStruct* viewport);

    bool IsConnected() const { return connected; }
    void SetConnected(bool value) { connected = value; }

    const FFGLViewportStruct& Viewport() const { return viewport; }
    double HostTime() const { return hostTime; }
    int32_t SampleRate() const { return sampleRate; }

protected:
    bool connected = false;
    FFGLViewportStruct viewport{};
    float bpm = 120.0f;
    float barPhase = 0.0f;
    std::string hostName;
    std::string hostVersion;
    double hostTime = 0.0;
    int32_t sampleRate = 0;
};

inline FFAnswer AnswerPointer(const void* pointer) {
    return static_cast<FFAnswer>(reinterpret_cast<uintptr_t>(pointer));
}
