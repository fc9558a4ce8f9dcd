// A plugin without input pictures: it draws from its uniforms alone, with i_uv covering 0..1.
#pragma once

#include "Plugin.h"

namespace ffglqs {

class Source : public Plugin {
public:
    explicit Source(bool topLeftOrientationSupported);
};

} // namespace ffglqs
