// report/model_attributes.h — reading the sub-object properties shared by pages, bands and
// objects (Font.*, Frame.*, fills, events). Internal to the model builder.
#pragma once
#include "report/model.h"

namespace report::detail {

// Own font when ParentFont is False, else the parent's; missing attributes take TFont defaults.
Font readFont(const Node& node, std::string_view prefix, const Font& parent, bool inherit);
// `base` with the font attributes present under `prefix` applied.
Font overlayFont(const Node& node, std::string_view prefix, Font base);
Frame readFrame(const Node& node);
// FR4 `Color`, or FR5 `FillType`/`Fill.BackColor`; `BrushStyle=bsClear` means none.
Color readFill(const Node& node);
Events readEvents(const Node& node);
View readView(const Node& node, const Font& parentFont, Log& log);
bool isViewClass(std::string_view className);

}  // namespace report::detail
