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

// A column a row leaves out is 0.
struct DebrisMaterial {
    std::string_view name;
    DebrisShape shape = DebrisShape::Chip; // mShape
    float gravity = 0.0f;          // mG: uv/s², negative rises; 0 .. 0.5 a slight random gravity
    float dragTime = 0.0f;         // mTau: air-drag time constant, seconds
    float inherit = 0.0f;          // mInherit: share of the body's velocity taken along
    float pop = 0.0f;              // mPop: outward kick
    float spin = 0.0f;             // mSpin
    float flutterAmplitude = 0.0f; // mFlutA
    float flutterFrequency = 0.0f; // mFlutW: radians per second
    float stretch = 0.0f;          // mStretch: motion stretch
    float expand = 0.0f;           // mExpand: growth over life
    float twinkle = 0.0f;          // mTwinkle: flicker
    float additive = 0.0f;         // mAdditive: glow share
    float life = 0.0f;             // mLife: seconds
    float sizeMin = 0.0f;          // mSizeMin: frame heights
    float sizeMax = 0.0f;          // mSizeMax
    float spawn = 0.0f;            // mSpawn: spawn rate factor
    float drip = 0.0f;             // mDrip: drops may drip from still lower edges
    float quantise = 0.0f;         // mQuant: snap to a pixel grid
    float turbulence = 0.0f;       // mTurb
    float sizeBy = 0.0f;           // mSizeBy: fast moves make bigger (+) or smaller (-) pieces
    float restitution = 0.0f;      // mRest
    float friction = 0.0f;         // mFric
    float collide = 0.0f;          // mCollide: 0 passes through body, floor and walls
};

inline constexpr std::array<DebrisMaterial, 10> DebrisMaterials = {{
    [] {
        DebrisMaterial row;
        row.name = "Fragment";
        row.shape = DebrisShape::Chip;
        row.gravity = 0.03f;
        row.dragTime = 0.3f;
        row.inherit = 2.0f;
        row.pop = 0.13f;
        row.spin = 3.5f;
        row.life = 1.8f;
        row.sizeMin = 0.012f;
        row.sizeMax = 0.034f;
        row.spawn = 1.0f;
        row.sizeBy = 0.3f;
        row.restitution = 0.25f;
        row.friction = 0.4f;
        row.collide = 1.0f;
        return row;
    }(),
    [] {
        DebrisMaterial row;
        row.name = "Solid";
        row.shape = DebrisShape::Shard;
        row.gravity = 4.9f;
        row.dragTime = 2.5f;
        row.inherit = 1.2f;
        row.pop = 0.35f;
        row.spin = 6.0f;
        row.life = 2.2f;
        row.sizeMin = 0.012f;
        row.sizeMax = 0.03f;
        row.spawn = 1.0f;
        row.sizeBy = 1.0f;
        row.restitution = 0.45f;
        row.friction = 0.3f;
        row.collide = 1.0f;
        return row;
    }(),
    [] {
        DebrisMaterial row;
        row.name = "Leaf Paper";
        row.shape = DebrisShape::Leaf;
        row.gravity = 4.9f;
        row.dragTime = 0.09f;
        row.inherit = 1.4f;
        row.pop = 0.2f;
        row.spin = 1.5f;
        row.flutterAmplitude = 0.28f;
        row.flutterFrequency = 5.0f;
        row.life = 3.0f;
        row.sizeMin = 0.016f;
        row.sizeMax = 0.032f;
        row.spawn = 1.0f;
        row.sizeBy = 0.5f;
        row.restitution = 0.1f;
        row.friction = 0.6f;
        row.collide = 1.0f;
        return row;
    }(),
    [] {
        DebrisMaterial row;
        row.name = "Water";
        row.shape = DebrisShape::Drop;
        row.gravity = 4.9f;
        row.dragTime = 1.5f;
        row.inherit = 1.3f;
        row.pop = 0.45f;
        row.stretch = 0.12f;
        row.life = 1.4f;
        row.sizeMin = 0.004f;
        row.sizeMax = 0.012f;
        row.spawn = 2.2f;
        row.drip = 1.0f;
        row.sizeBy = -1.0f;
        row.restitution = 0.05f;
        row.friction = 0.25f;
        row.collide = 1.0f;
        return row;
    }(),
    [] {
        DebrisMaterial row;
        row.name = "Viscous";
        row.shape = DebrisShape::Drop;
        row.gravity = 4.9f;
        row.dragTime = 0.9f;
        row.inherit = 0.9f;
        row.pop = 0.15f;
        row.stretch = 0.25f;
        row.life = 1.6f;
        row.sizeMin = 0.008f;
        row.sizeMax = 0.022f;
        row.spawn = 1.0f;
        row.drip = 1.0f;
        row.sizeBy = -0.5f;
        row.friction = 0.9f;
        row.collide = 1.0f;
        return row;
    }(),
    [] {
        DebrisMaterial row;
        row.name = "Gas Fire";
        row.shape = DebrisShape::Cloud;
        row.gravity = -0.9f;
        row.dragTime = 0.45f;
        row.inherit = 0.8f;
        row.pop = 0.1f;
        row.spin = 0.8f;
        row.expand = 2.2f;
        row.additive = 0.5f;
        row.life = 2.0f;
        row.sizeMin = 0.02f;
        row.sizeMax = 0.045f;
        row.spawn = 1.2f;
        row.turbulence = 0.25f;
        row.sizeBy = 1.0f;
        row.friction = 0.05f;
        row.collide = 1.0f;
        return row;
    }(),
    [] {
        DebrisMaterial row;
        row.name = "Light";
        row.shape = DebrisShape::Light;
        row.dragTime = 0.35f;
        row.inherit = 0.7f;
        row.pop = 0.08f;
        row.twinkle = 1.0f;
        row.additive = 1.0f;
        row.life = 1.0f;
        row.sizeMin = 0.006f;
        row.sizeMax = 0.016f;
        row.spawn = 1.6f;
        row.turbulence = 0.05f;
        return row;
    }(),
    [] {
        DebrisMaterial row;
        row.name = "Sparks";
        row.shape = DebrisShape::Spark;
        row.gravity = 2.2f;
        row.dragTime = 0.7f;
        row.inherit = 1.6f;
        row.pop = 0.3f;
        row.stretch = 0.35f;
        row.twinkle = 0.3f;
        row.additive = 1.0f;
        row.life = 0.9f;
        row.sizeMin = 0.004f;
        row.sizeMax = 0.01f;
        row.spawn = 2.0f;
        row.sizeBy = -0.3f;
        row.restitution = 0.5f;
        row.friction = 0.2f;
        row.collide = 1.0f;
        return row;
    }(),
    [] {
        DebrisMaterial row;
        row.name = "Sand Dust";
        row.shape = DebrisShape::Grain;
        row.gravity = 4.9f;
        row.dragTime = 0.22f;
        row.inherit = 1.1f;
        row.pop = 0.15f;
        row.stretch = 0.05f;
        row.life = 1.6f;
        row.sizeMin = 0.003f;
        row.sizeMax = 0.007f;
        row.spawn = 3.0f;
        row.turbulence = 0.02f;
        row.restitution = 0.2f;
        row.friction = 0.5f;
        row.collide = 1.0f;
        return row;
    }(),
    [] {
        DebrisMaterial row;
        row.name = "Digital";
        row.shape = DebrisShape::Pixel;
        row.gravity = 3.0f;
        row.dragTime = 0.6f;
        row.inherit = 1.0f;
        row.pop = 0.12f;
        row.life = 1.2f;
        row.sizeMin = 0.008f;
        row.sizeMax = 0.02f;
        row.spawn = 1.2f;
        row.quantise = 1.0f;
        row.sizeBy = 0.5f;
        row.restitution = 0.3f;
        row.friction = 0.3f;
        row.collide = 1.0f;
        return row;
    }(),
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
