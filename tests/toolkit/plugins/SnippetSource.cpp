/*
 * Source plugin that draws without inputs, to show results of the toolkit's shader snippets.
 */
#include "PluginIdentity.h"
#include "ToolkitTestGlsl.h"
#include "ffglqs.h"

namespace toolkittest {
namespace {

class SnippetSource : public ffglqs::Source {
public:
    SnippetSource() : Source(false) {
        // The fragment body calls functions from these snippets, so they have to be requested for
        // the shader to compile.
        RequireSnippets({ffglqs::SnippetRandom, ffglqs::SnippetMap, ffglqs::SnippetNoise});
        SetFragmentBody(std::string(glsl::snippet_source));
    }
};

const PluginRegistration registration{PluginDescriptor{"TKSN", "Toolkit Snippets", "", "", 1, 0},
                                      &CreateEffectInstance<SnippetSource>};

} // namespace
} // namespace toolkittest
