// The framework's option parameters as the frame pipeline uses them. The host sends an option as
// a float; each reading below turns it into its choice with the thresholds the pipeline has
// always used, out-of-range values included.
#pragma once

#include "FrameworkParams.h"

namespace fx {

// Scope: "Full Frame" counts the whole picture as the person.
enum class Scope { FullFrame, Person };

// Motion_Mode: "Motion" shows the effect only where the picture moves.
enum class MotionMode { NoMotion, Motion };

// Render_Scale, in label order.
enum class RenderScaleChoice { Auto, Full, ThreeQuarters, Half };

// Material: no debris ("None"), the effect's own row ("Auto"), or one row of the table; the
// labels after "Auto" follow the rows in order.
struct MaterialChoice {
    enum class Kind { None, Auto, Row };
    Kind kind = Kind::None;
    MaterialRow row = MaterialRow::Fragment; // for Kind::Row

    bool operator==(const MaterialChoice& other) const {
        return kind == other.kind && (kind != Kind::Row || row == other.row);
    }
};

// 0.5 and above is "Person".
Scope ReadScope(float value);
// Above 0.5 is "Motion".
MotionMode ReadMotionMode(float value);
// Exactly 1, 2 or 3 is Full, 75% or 50%; any other value is Auto.
RenderScaleChoice ReadRenderScaleChoice(float value);
// The nearest whole number: 0 or less (and a value that is not a number) is None, above 11 is
// the last material.
MaterialChoice ReadMaterialChoice(float value);

} // namespace fx
