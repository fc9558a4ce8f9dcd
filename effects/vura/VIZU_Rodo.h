// The Vura engraving: the picture redrawn as parallel, slightly wavy ink lines whose thickness
// follows brightness. Everything beyond its own seven parameters comes from FXBase.
#pragma once

#include "FXBase.h"

class VIZU_Rodo : public FXBase {
public:
    VIZU_Rodo();
};
