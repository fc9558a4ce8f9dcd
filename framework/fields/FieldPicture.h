// The picture the field passes read: the host's input texture or the stabilised copy of it. Both
// cover the whole input texture, so maxUV (the part that holds the picture) is the input's.
#pragma once

#include <GL/glew.h>

namespace fx {

struct FieldPicture {
    GLuint texture = 0;
    float maxU = 1.0f;
    float maxV = 1.0f;
};

} // namespace fx
