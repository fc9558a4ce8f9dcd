#include "PluginIdentity.h"

#include <cstddef>
#include <memory>

namespace {

// Copies byte by byte, stopping after a copied NUL or when the field is full: a name that fills
// the field has no terminator, a shorter one keeps the zero bytes after its NUL.
template <size_t N> void CopyFixedField(char (&field)[N], const std::string& text) {
    const char* source = text.c_str();
    for (size_t i = 0; i < N; ++i) {
        field[i] = source[i];
        if (source[i] == '\0')
            break;
    }
}

std::unique_ptr<CFFGLPluginIdentity>& IdentityRecord() {
    static std::unique_ptr<CFFGLPluginIdentity> record;
    return record;
}

} // namespace

CFFGLPluginIdentity::CFFGLPluginIdentity(const PluginDescriptor& descriptor, PluginFactory factory)
    : about(descriptor.about), description(descriptor.description), factory(factory) {
    blocks.info.apiMajorVersion = 2;
    blocks.info.apiMinorVersion = 1;
    blocks.info.pluginType = FF_EFFECT;
    CopyFixedField(blocks.info.name, descriptor.name);
    CopyFixedField(blocks.info.uniqueId, descriptor.identifier);
    blocks.extended.pluginMajorVersion = descriptor.majorVersion;
    blocks.extended.pluginMinorVersion = descriptor.minorVersion;
    blocks.extended.description = description.c_str();
    blocks.extended.about = about.c_str();
    blocks.extended.extraDataSize = 0;
    blocks.extended.extraData = nullptr;
}

const CFFGLPluginIdentity* RegisteredIdentity() {
    return IdentityRecord().get();
}

void RegisterEffect(const PluginDescriptor& descriptor, PluginFactory factory) {
    IdentityRecord() = std::make_unique<CFFGLPluginIdentity>(descriptor, factory);
}
