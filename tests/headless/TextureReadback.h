// Reads a whole texture back through a temporary framebuffer, for checks of what was uploaded.
#pragma once

#include "Image.h"

#include <GL/glew.h>

#include <cstdint>

// Bottom row first; the read framebuffer binding is left as it was.
headless::Image ReadTexture(GLuint texture, uint32_t width, uint32_t height);
