// designer/template_edits.h — the structural edits of the designer on a TemplateDocument:
// pages, bands and objects added, removed and moved. Each add/remove takes its own undo step;
// geometry changes do not, so a mouse drag can be one step (the caller's checkpoint).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "designer/collections.h"
#include "designer/template_document.h"

namespace formwright {

struct ComponentClass {
  std::string_view className, label, nameBase;
};

// What the tool bar offers, in its order.
const std::vector<ComponentClass>& objectClasses();
const std::vector<ComponentClass>& bandClasses();
const ComponentClass* componentClass(std::string_view className);

// Length in template px written the way the file keeps it: "." decimals, 5 places at most.
std::string pxText(double px);

std::string addPage(TemplateDocument& doc);
// A band of `className` right after `afterBand` in the print order (at the end when empty), as
// wide as the page's printable area. A child band added after a band without one becomes
// that band's Child.
std::string addBand(TemplateDocument& doc, std::string_view pageName, std::string_view className,
                    std::string_view afterBand);
// An object of `className` at (left, top) px inside the band or page `parentName`, with the
// class's default size; a memo gets `text`.
std::string addObject(TemplateDocument& doc, std::string_view parentName, std::string_view className,
                      double left, double top, std::string text = {});
// A copy of object `copied` in `parentName` at (left, top) px, under a new name.
std::string pasteObject(TemplateDocument& doc, const report::Node& copied, std::string_view parentName, double left,
                        double top);
// Embeds an image in a picture object as the file keeps it: Delphi's graphic class name
// ("TJPEGImage", "TBitmap"), the byte count, the bytes.
void setPicture(report::Node& picture, std::string_view graphicClass, const std::string& imageBytes);
// Removes an object, a band with its objects, a page (never the last one) or a query (with its
// entry in the report's dataset list). Throws report::Error with the reason when refused.
void removeComponent(TemplateDocument& doc, std::string_view name);

// Moves an object into `parentName` (a band or page) at (left, top) px; the same parent just
// moves it. Writes only the values that change.
void placeObject(TemplateDocument& doc, std::string_view name, std::string_view parentName, double left,
                 double top);
void resizeComponent(TemplateDocument& doc, std::string_view name, double width, double height);
struct QueryDefinition {
  std::string name, alias, sql;  // sql with CR LF line ends, as the file keeps it
  std::vector<Parameter> parameters;
  bool enabled = true;
};
// Adds the query (`oldName` empty) or changes it, as one undo step, and keeps the dataset list
// in step. A new component name or alias is carried to the bands and objects that used the
// old one. Throws report::Error when the name or the alias is not usable.
void writeQuery(TemplateDocument& doc, const std::string& oldName, const QueryDefinition& query);
void writeVariables(TemplateDocument& doc, const std::vector<Variable>& list);

// Sets attribute `attribute` of a number when it differs from what is there (keeps "18,89765").
void setNumber(report::Node& node, std::string_view attribute, double value);

}  // namespace formwright
