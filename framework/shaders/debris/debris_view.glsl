#version 410 core
// A piece as the camera sees it, shared by the draw and the binning of pieces into screen tiles so
// that both agree on where a piece can show. P units: x scaled by the aspect, y the frame height.
uniform float aspect;
uniform float lastDt;
uniform float mStretch;
uniform float mExpand;
uniform float mFlutA;

// Camera distance in frame heights.
const float cameraDistance = 2.0;
const int pieceCount = 96;
// The draw reads the pieces of its pixel's tile, tileSize pixels square.
const int tileSize = 16;

struct PieceView {
    float persp;
    vec2 centre;
    vec2 velocity;
    float speed;
    float size;
    // The draw shows nothing of the piece farther than this from its centre.
    float reach;
};

// s0, s2, s3: the piece's texels of the state textures.
PieceView viewOf(vec4 s0, vec4 s2, vec4 s3) {
    PieceView v;
    // Nearer is bigger.
    v.persp = cameraDistance / max(cameraDistance + s3.r, 0.35);
    vec2 centre = vec2(aspect * 0.5, 0.5);
    v.centre = centre + (vec2(s0.x * aspect, s0.y) - centre) * v.persp;
    v.velocity = vec2(s0.z * aspect, s0.w) * v.persp;
    v.speed = length(v.velocity);
    v.size = s2.r * v.persp;
    v.reach = v.size * (1.0 + mStretch * v.speed * 8.0) * (1.0 + mExpand) * 1.7 + mFlutA * 0.2 +
              v.speed * lastDt * 1.5;
    return v;
}

// The floor shadow: pieces low enough cast it on the band at the bottom of the frame.
const float shadowBandTop = 0.08;
bool castsFloorShadow(vec4 s0) { return s0.y - 0.03 < 0.2; }
