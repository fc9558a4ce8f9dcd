// One integer of the current context's GL state: a binding, a limit, an enum.
#pragma once

#include <GL/glew.h>

namespace headless {

inline GLint GLInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

} // namespace headless
