// The OpenGL function loader (GLEW), initialised at most once per process with the host's
// context current. A failure is remembered: later instantiations fail without trying again.
#pragma once

class GLLoaderState {
public:
    using LoadFunction = bool (*)();

    // Runs load on the first call only; answers whether the functions are available.
    bool EnsureLoaded(LoadFunction load);

    bool Attempted() const { return attempted; }
    bool Ready() const { return ready; }

private:
    bool attempted = false;
    bool ready = false;
};

// Initialises GLEW in the current context.
bool LoadGLFunctions();

// Judges glewInit's answer. GLEW built for GLX answers "no GLX display" under an EGL context
// although it has loaded every GL entry point; that answer counts only while a context is
// current and a core entry point really was loaded.
bool AcceptGLLoaderResult(unsigned int glewResult, bool contextCurrent, bool coreEntryLoaded);
