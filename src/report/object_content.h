// report/object_content.h — what one object shows on this print: a memo's expanded text
// and highlight, a picture's bytes, a bar code's bars, a check box's state.
#pragma once
#include "report/document.h"
#include "report/run_context.h"

namespace report {

// Fills `placed` (a copy of `object` taken for this print) with its content; false when it
// prints nothing. Parsed text and repeat suppression stay with the template's object.
bool resolveContent(Placed& placed, const View& object, RunContext& run);

}  // namespace report
