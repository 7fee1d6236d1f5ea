// designer/properties.h — what the object inspector shows for each kind of component and how
// a typed value goes back into the file: lengths in mm over px attributes, TColor numbers as
// #RRGGBB, font sizes in points over Font.Height, enumerations by their file names.
// Only the edited attribute changes (plus the font block when a font leaves ParentFont).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "report/model.h"
#include "report/node.h"

namespace formwright {

enum class PropertyKind {
  Name,         // component name: unique, letters, digits and _
  Text,         // one line
  LongText,     // several lines (memo text), CR LF in the file
  Length,       // px in the file, mm on screen
  Millimetres,  // mm in the file and on screen
  Number,       // a plain number
  Integer,
  Bool,
  Choice,       // one of `choices`
  Color,        // #RRGGBB or "Ninguno"
  FontSize,     // points on screen, Font.Height in the file
  Bit,          // one bit of a set (Font.Style, Frame.Typ)
  DataSet,      // a data set alias; also writes DataSet with the component name
};

struct Property {
  std::string label;
  std::string attribute;
  PropertyKind kind = PropertyKind::Text;
  std::string fallback = {};  // the declared default shown when the attribute is absent
  std::vector<std::pair<std::string, std::string>> choices = {};  // file value, label
  int bit = 0;
};

std::vector<Property> propertiesOf(const report::Node& node);

// The value as the inspector shows it. `font` is the component's effective font (inherited
// when ParentFont is on); pass null for components without one.
std::string displayText(const Property& property, const report::Node& node, const report::Font* font);

// Writes `text` as typed by the operator. Throws report::Error with a message in Spanish when
// the text cannot be read. `dataSetComponent` is the component behind a DataSet alias.
void applyText(const Property& property, report::Node& node, const std::string& text,
               const report::Font* font, const std::string& dataSetComponent = {});

bool isFontProperty(const Property& property);
bool validComponentName(std::string_view name);

// "25,4" or "25.4" -> 25.4; throws report::Error for anything else.
double readDecimal(const std::string& text);
// 2 decimals with the Colombian decimal comma: "25,40".
std::string writeDecimal(double value, int decimals = 2);

}  // namespace formwright
