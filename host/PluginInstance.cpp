/*
 * Keeps what the host tells an instance and supplies the defaults that subclasses override.
 * Viewport, time, tempo and host details are copied into members, so no pointer the host passed is
 * kept. Parameter writes and drawing fail by default, while the lifecycle calls succeed without
 * touching GL. Display text is built through the virtual value and text getters, so overriding
 * those changes it too.
 */
#include "PluginInstance.h"

#include "DisplayText.h"

CFFGLPlugin::CFFGLPlugin(bool topLeftOrientationSupported)
    : CFFGLPluginManager(topLeftOrientationSupported) {}

CFFGLPlugin::~CFFGLPlugin() = default;

FFResult CFFGLPlugin::InitialiseGL(const FFGLViewportStruct* newViewport) {
    viewport = *newViewport;
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::ReleaseGL() {
    return FF_SUCCESS;
}

FFAnswer CFFGLPlugin::GetParameterDisplay(uint32_t index) {
    // Static, so text formatted here outlives the call; all instances share it, and a later call
    // can overwrite it.
    static DisplayTextBuffer buffer;
    const HostParamEntry* entry = FindEntry(index);
    // An entry whose type is FF_FAIL is answered like an unknown index.
    if (entry == nullptr || entry->type == FF_FAIL)
        return 0;
    if (IsTextParamType(entry->type))
        return GetParameterText(index);
    return AnswerPointer(FormatDisplayValue(GetParameterValue(index), buffer));
}

FFResult CFFGLPlugin::SetParameterValue(uint32_t, float) {
    return FF_FAIL;
}

FFResult CFFGLPlugin::SetParameterText(uint32_t, const char*) {
    return FF_FAIL;
}

float CFFGLPlugin::GetParameterValue(uint32_t) {
    return 0.0f;
}

FFAnswer CFFGLPlugin::GetParameterText(uint32_t) {
    return FF_FAIL;
}

FFResult CFFGLPlugin::ProcessOpenGL(ProcessOpenGLStruct*) {
    return FF_FAIL;
}

FFResult CFFGLPlugin::SetTime(double seconds) {
    hostTime = seconds;
    return FF_SUCCESS;
}

void CFFGLPlugin::SetBeatInfo(float newBpm, float newBarPhase) {
    bpm = newBpm;
    barPhase = newBarPhase;
}

void CFFGLPlugin::SetHostInfo(const char* name, const char* version) {
    // A host that passes no text leaves an empty one.
    hostName = name != nullptr ? name : "";
    hostVersion = version != nullptr ? version : "";
}

void CFFGLPlugin::SetSampleRate(int32_t rate) {
    sampleRate = rate;
}

void CFFGLPlugin::UpdateParameterEvents() {}

FFResult CFFGLPlugin::GetInputStatus(uint32_t inputIndex) {
    // Indices count from 0: with maxInputs 1, input 0 answers 1 and input 1 fails.
    return inputIndex < static_cast<uint32_t>(maxInputs) ? 1 : FF_FAIL;
}

const char* CFFGLPlugin::GetShortName() {
    return nullptr;
}

FFResult CFFGLPlugin::Connect() {
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::Disconnect() {
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::Resize(const FFGLViewportStruct* newViewport) {
    viewport = *newViewport;
    return FF_SUCCESS;
}
