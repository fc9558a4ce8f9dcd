// The ten debris materials. Each row goes to the debris programs as uniforms of the column
// names; MaterialUniforms is the one list that ties columns to names, so no code repeats a
// material per uniform.
#pragma once

#include "FrameworkParams.h"
#include "GpuProgram.h"
#include "debris/DebrisShape.h"
#include "frame/FrameworkOptions.h"

#include <array>
#include <string_view>

namespace fx {

struct DebrisMaterial {
    std::string_view name;
    float gravity;          // mG: uv/s², negative rises; 0 .. 0.5 a slight random gravity
    float dragTime;         // mTau: air-drag time constant, seconds
    float inherit;          // mInherit: share of the body's velocity taken along
    float pop;              // mPop: outward kick
    float spin;             // mSpin
    float flutterAmplitude; // mFlutA
    float flutterFrequency; // mFlutW: radians per second
    float stretch;          // mStretch: motion stretch
    float expand;           // mExpand: growth over life
    float twinkle;          // mTwinkle: flicker
    float additive;         // mAdditive: glow share
    float life;             // mLife: seconds
    float sizeMin;          // mSizeMin: frame heights
    float sizeMax;          // mSizeMax
    float spawn;            // mSpawn: spawn rate factor
    float drip;             // mDrip: drops may drip from still lower edges
    float quantise;         // mQuant: snap to a pixel grid
    float turbulence;       // mTurb
    DebrisShape shape;      // mShape
    float sizeBy;           // mSizeBy: fast moves make bigger (+) or smaller (-) pieces
    float restitution;      // mRest
    float friction;         // mFric
    float collide;          // mCollide: 0 passes through body, floor and walls
};

inline constexpr std::array<DebrisMaterial, 10> DebrisMaterials = {{
    {"Fragment", 0.03f, 0.3f, 2.0f,   0.13f,  3.5f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f,       0.0f,  1.8f, 0.012f, 0.034f, 1.0f, 0.0f, 0.0f, 0.0f, DebrisShape::Chip,
     0.3f,       0.25f, 0.4f, 1.0f},
    {"Solid", 4.9f,  2.5f, 1.2f,   0.35f, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f,    0.0f,  2.2f, 0.012f, 0.03f, 1.0f, 0.0f, 0.0f, 0.0f, DebrisShape::Shard,
     1.0f,    0.45f, 0.3f, 1.0f},
    {"Leaf Paper", 4.9f, 0.09f, 1.4f,   0.2f,   1.5f, 0.28f, 5.0f, 0.0f, 0.0f,
     0.0f,         0.0f, 3.0f,  0.016f, 0.032f, 1.0f, 0.0f,  0.0f, 0.0f, DebrisShape::Leaf,
     0.5f,         0.1f, 0.6f,  1.0f},
    {"Water", 4.9f,  1.5f,  1.3f,   0.45f,  0.0f, 0.0f, 0.0f, 0.12f, 0.0f,
     0.0f,    0.0f,  1.4f,  0.004f, 0.012f, 2.2f, 1.0f, 0.0f, 0.0f,  DebrisShape::Drop,
     -1.0f,   0.05f, 0.25f, 1.0f},
    {"Viscous", 4.9f, 0.9f, 0.9f,   0.15f,  0.0f, 0.0f, 0.0f, 0.25f, 0.0f,
     0.0f,      0.0f, 1.6f, 0.008f, 0.022f, 1.0f, 1.0f, 0.0f, 0.0f,  DebrisShape::Drop,
     -0.5f,     0.0f, 0.9f, 1.0f},
    {"Gas Fire", -0.9f, 0.45f, 0.8f,  0.1f,   0.8f, 0.0f, 0.0f, 0.0f,  2.2f,
     0.0f,       0.5f,  2.0f,  0.02f, 0.045f, 1.2f, 0.0f, 0.0f, 0.25f, DebrisShape::Cloud,
     1.0f,       0.0f,  0.05f, 1.0f},
    {"Light", 0.0f, 0.35f, 0.7f,   0.08f,  0.0f, 0.0f, 0.0f, 0.0f,  0.0f,
     1.0f,    1.0f, 1.0f,  0.006f, 0.016f, 1.6f, 0.0f, 0.0f, 0.05f, DebrisShape::Light,
     0.0f,    0.0f, 0.0f,  0.0f},
    {"Sparks", 2.2f, 0.7f, 1.6f,   0.3f,  0.0f, 0.0f, 0.0f, 0.35f, 0.0f,
     0.3f,     1.0f, 0.9f, 0.004f, 0.01f, 2.0f, 0.0f, 0.0f, 0.0f,  DebrisShape::Spark,
     -0.3f,    0.5f, 0.2f, 1.0f},
    {"Sand Dust", 4.9f, 0.22f, 1.1f,   0.15f,  0.0f, 0.0f, 0.0f, 0.05f, 0.0f,
     0.0f,        0.0f, 1.6f,  0.003f, 0.007f, 3.0f, 0.0f, 0.0f, 0.02f, DebrisShape::Grain,
     0.0f,        0.2f, 0.5f,  1.0f},
    {"Digital", 3.0f, 0.6f, 1.0f,   0.12f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
     0.0f,      0.0f, 1.2f, 0.008f, 0.02f, 1.2f, 0.0f, 1.0f, 0.0f, DebrisShape::Pixel,
     0.5f,      0.3f, 0.3f, 1.0f},
}};

struct MaterialUniform {
    std::string_view name;
    float DebrisMaterial::*column;
};

// Every float column under its uniform name; mShape, the shape, is set apart.
inline constexpr std::array<MaterialUniform, 22> MaterialUniforms = {{
    {"mG", &DebrisMaterial::gravity},
    {"mTau", &DebrisMaterial::dragTime},
    {"mInherit", &DebrisMaterial::inherit},
    {"mPop", &DebrisMaterial::pop},
    {"mSpin", &DebrisMaterial::spin},
    {"mFlutA", &DebrisMaterial::flutterAmplitude},
    {"mFlutW", &DebrisMaterial::flutterFrequency},
    {"mStretch", &DebrisMaterial::stretch},
    {"mExpand", &DebrisMaterial::expand},
    {"mTwinkle", &DebrisMaterial::twinkle},
    {"mAdditive", &DebrisMaterial::additive},
    {"mLife", &DebrisMaterial::life},
    {"mSizeMin", &DebrisMaterial::sizeMin},
    {"mSizeMax", &DebrisMaterial::sizeMax},
    {"mSpawn", &DebrisMaterial::spawn},
    {"mDrip", &DebrisMaterial::drip},
    {"mQuant", &DebrisMaterial::quantise},
    {"mTurb", &DebrisMaterial::turbulence},
    {"mSizeBy", &DebrisMaterial::sizeBy},
    {"mRest", &DebrisMaterial::restitution},
    {"mFric", &DebrisMaterial::friction},
    {"mCollide", &DebrisMaterial::collide},
}};

// The material of the Material choice: null for "None", the effect's own row for "Auto", else
// the row of the choice's name. Rows are clamped to the table.
const DebrisMaterial* DebrisMaterialFor(MaterialChoice choice, MaterialRow autoRow);

// Every column of the material as the uniform of its name, on the program in use.
void SetMaterialUniforms(ffglex::GpuProgram& program, const DebrisMaterial& material);

} // namespace fx
