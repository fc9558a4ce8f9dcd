// The framework's option parameters as the frame pipeline uses them. Each enum lists its choices
// in the order of the option's labels, so the selected element's index is the choice: the label
// the host shows is always what the frame does.
#pragma once

#include "FrameworkParams.h"

namespace fx {

// Scope: "Full Frame" counts the whole picture as the person.
enum class Scope { FullFrame, Person };

// Mask_Source: the person is the input's alpha or a luma key.
enum class MaskSource { Alpha, LumaKey };

// Motion_Mode: "Motion" shows the effect only where the picture moves.
enum class MotionMode { NoMotion, Motion };

// Render_Scale.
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

// The choice of Material's element index; an index past the labels is the last material.
MaterialChoice MaterialChoiceAt(int index);

} // namespace fx
