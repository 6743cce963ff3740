// State of the evaluation under way. Each evaluation keeps its own on the stack and saves the
// outer one, so evaluations may nest.
#pragma once

#include <afx.h>

#include <vector>

#include "GXEngine.h"

class GX_EVAL_STATE : public CObject {
    DECLARE_DYNAMIC(GX_EVAL_STATE)
public:
    GX_EVAL_STATE() {}

    int h = 0;
    uint32_t row = 0;
    uint32_t col = 0;
    uint32_t errorNumber = 0;
    uint32_t errorExtra = 0;
    int armed = 0;  // 255 while an evaluation runs: errors then unwind it
    const GX_FORMULA* formula = nullptr;
    std::vector<char*> temps;  // strings made during this evaluation
};
