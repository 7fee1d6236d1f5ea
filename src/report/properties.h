// report/properties.h — the object model scripts read and write: pages, bands and objects by
// name, with the properties templates use (Visible, Height, PaperHeight, Text, Font.Color...).
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/model.h"
#include "report/value.h"

namespace report {

struct Component {
  Page* page = nullptr;
  Band* band = nullptr;
  View* view = nullptr;
};

// Every named page, band and object of the run's model, by lower-case name.
std::unordered_map<std::string, Component> componentsOf(Report& report);

// nullopt when the object has no such property.
std::optional<Value> getProperty(const Component& c, const std::vector<std::string>& path);
// Throws report::Error when the object has no such settable property.
void setProperty(Component& c, const std::vector<std::string>& path, const Value& value);

}  // namespace report
