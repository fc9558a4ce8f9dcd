// Follows debris_view.glsl. Bins the pieces into tiles of tileSize x tileSize pixels of the host's
// viewport, one texel per tile, so that the draw visits only the pieces that can reach its pixel:
// bit i % 32 of word i / 32 is set when piece i may show in the tile. A living piece is binned
// where it lies within its reach and, when it is low enough, along the floor band its shadow may
// darken.
layout(location = 0) out uvec4 bins;

uniform sampler2D s0Tex;
uniform sampler2D s1Tex;
uniform sampler2D s2Tex;
uniform sampler2D s3Tex;
// The host's viewport size in pixels.
uniform vec2 viewSize;
// Added to every bound; infinite puts every living piece into every tile.
uniform float extraReach;

// The shadow is at most 0.5 exp(-dx^2 / (2 sigma^2)), sigma the piece's size; beyond
// sqrt(2 ln 255) sigma it stays under half an 8-bit step and cannot change the picture.
const float shadowSigmas = 3.33;
// The draw's smallest sigma: its Gaussian divides by at least 1e-6 = 2 sigma^2.
const float shadowSigmaFloor = 0.000707;

void main() {
    ivec2 tile = ivec2(gl_FragCoord.xy);
    // The tile's pixels from edge to edge, half a pixel past the centres where the draw looks: a
    // margin for rounding.
    vec2 low = vec2(tile * tileSize) / viewSize;
    vec2 high = min(vec2((tile + 1) * tileSize), viewSize) / viewSize;
    vec2 lowP = low * vec2(aspect, 1.0);
    vec2 highP = high * vec2(aspect, 1.0);
    bool inShadowBand = low.y < shadowBandTop;

    uvec4 found = uvec4(0u);
    for (int i = 0; i < pieceCount; ++i) {
        vec4 s0 = texelFetch(s0Tex, ivec2(i, 0), 0);
        float life = texelFetch(s1Tex, ivec2(i, 0), 0).r;
        PieceView view =
            viewOf(s0, texelFetch(s2Tex, ivec2(i, 0), 0), texelFetch(s3Tex, ivec2(i, 0), 0));
        // From the piece's centre to the nearest point of the tile.
        vec2 away = max(max(lowP - view.centre, view.centre - highP), 0.0);
        // Negated tests, as the draw's: a comparison with NaN keeps the piece.
        bool body = !(life <= 0.0) && !(length(away) > view.reach + extraReach);
        bool shadow = inShadowBand && castsFloorShadow(s0) && life >= 0.001 &&
                      !(away.x > shadowSigmas * max(view.size, shadowSigmaFloor) + extraReach);
        if (body || shadow)
            found[i / 32] |= 1u << uint(i % 32);
    }
    bins = found;
}
