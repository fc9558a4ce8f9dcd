// The baseline plugins the benchmark measures next to the plugin under test: their file names.
#pragma once

namespace bench {

// One textured quad: the cheapest frame a plugin can draw.
constexpr const char* PassthroughPluginName = "KorvoBenchPassthrough";
// The engraving formulas in one plain pass, with the Vura effect's own parameters and defaults.
constexpr const char* BareEngravingPluginName = "KorvoBenchBareEngraving";

} // namespace bench
