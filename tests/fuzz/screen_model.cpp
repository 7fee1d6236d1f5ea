/*
 * Mirrors the server's screens from the "ops" arrays of answers. apply runs the ops in order: it
 * removes forms, creates forms, sets properties, queues messages, and flags page or restart
 * operations. Property parsing is tolerant, so a value of the wrong type is either ignored or read
 * as false. The queries decide what a user could touch. shown walks a control's container chain,
 * windowShown walks a screen's host chain, and onTop rules out anything under a higher-ranked
 * visible modal or behind a pending message. Timers are stamped with armedAt when armed and
 * filtered by dueAt; seenForms_ and seenControls_ keep first-seen order across clear().
 */
#include "screen_model.h"

#include <algorithm>

namespace fuzz {

using nlohmann::json;

namespace {

// A non-array gives an empty set, non-string items are skipped and duplicates collapse.
std::set<std::string> names(const json& list) {
  std::set<std::string> out;
  if (list.is_array())
    for (const json& item : list)
      if (item.is_string()) out.insert(item.get<std::string>());
  return out;
}

// Non-string items are kept as their JSON text, for example 5 becomes "5", so the list keeps its
// length.
std::vector<std::string> itemTexts(const json& list) {
  std::vector<std::string> out;
  if (list.is_array())
    for (const json& item : list) out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
  return out;
}

void applyControl(Control& c, const json& p) {
  if (!p.is_object()) return;
  // A "vis" present with a non-boolean value hides the control, while a wrongly typed "lo" below
  // leaves listOnly unchanged.
  if (p.contains("vis")) c.visible = p["vis"].is_boolean() && p["vis"].get<bool>();
  if (p.contains("en")) c.enabled = p["en"].is_boolean() && p["en"].get<bool>();
  if (p.contains("ev")) c.events = names(p["ev"]);
  if (p.contains("keys")) c.keys = names(p["keys"]);
  if (p.contains("items")) c.items = itemTexts(p["items"]);
  if (p.contains("lo") && p["lo"].is_boolean()) c.listOnly = p["lo"].get<bool>();
  // Only unsigned numbers count, so a negative "ml", "total" or "arm" is ignored.
  if (p.contains("ml") && p["ml"].is_number_unsigned()) c.maxLength = p["ml"].get<std::size_t>();
  if (p.contains("total") && p["total"].is_number_unsigned()) c.rows = p["total"].get<std::size_t>();
  if (p.contains("act") && p["act"].is_number_integer()) c.active = p["act"].get<int>();
  if (p.contains("int") && p["int"].is_number_integer()) c.interval = p["int"].get<std::int64_t>();
  // armedAt takes the time the answer is applied, not the time it was sent.
  if (p.contains("arm") && p["arm"].is_number_unsigned()) {
    c.arm = p["arm"].get<std::uint64_t>();
    c.armedAt = Clock::now();
  }
  // A new column list replaces the old one rather than merging into it.
  if (p.contains("cols") && p["cols"].is_array()) {
    c.columns.clear();
    for (const json& col : p["cols"])
      c.columns.push_back({col.value("f", ""), col.value("ed", ""), col.value("opts", json::array())});
  }
}

void applyScreen(Screen& s, const json& p) {
  if (!p.is_object()) return;
  if (p.contains("vis")) s.visible = p["vis"].is_boolean() && p["vis"].get<bool>();
  if (p.contains("keys")) s.keys = names(p["keys"]);
  if (p.contains("custom")) s.custom = itemTexts(p["custom"]);
  if (p.contains("z") && p["z"].is_number_integer()) s.z = p["z"].get<int>();
  if (p.contains("modal")) s.modal = p["modal"].is_boolean() && p["modal"].get<bool>();
  if (p.contains("main")) s.main = p["main"].is_boolean() && p["main"].get<bool>();
  if (p.contains("top")) s.onTop = p["top"].is_boolean() && p["top"].get<bool>();
  if (p.contains("host") && p["host"].is_string()) s.host = p["host"].get<std::string>();
}

}  // namespace

bool ScreenModel::apply(const json& response) {
  // An answer without an ops array changes nothing and reports no new page.
  if (!response.is_object() || !response.contains("ops") || !response["ops"].is_array()) return false;
  bool newPage = false;
  for (const json& op : response["ops"]) {
    const std::string kind = op.value("op", "");
    if (kind == "remove") screens_.erase(op.value("f", ""));
    else if (kind == "form") createForm(op);
    else if (kind == "set") setProps(op);
    else if (kind == "msg")
      questions_.push_back({op.value("id", std::uint64_t{0}), op.value("ask", false), op.value("text", "")});
    else if (kind == "page" || kind == "restart") newPage = true;
  }
  return newPage;
}

void ScreenModel::clear() {
  screens_.clear();
  questions_.clear();
}

// A form with an existing name is replaced whole, losing any controls the new op does not list.
void ScreenModel::createForm(const json& op) {
  Screen screen;
  screen.name = op.value("f", "");
  applyScreen(screen, op.value("p", json::object()));
  remember(seenForms_, knownForms_, screen.name);
  for (const json& w : op.value("ws", json::array())) {
    Control c;
    c.name = w.value("w", "");
    c.kind = w.value("k", "");
    c.container = w.value("in", "");
    applyControl(c, w.value("p", json::object()));
    remember(seenControls_, knownControls_, c.name);
    screen.order.push_back(c.name);
    // With a repeated control name, order holds the name twice while the map keeps the last
    // definition.
    screen.controls[c.name] = std::move(c);
  }
  screens_[screen.name] = std::move(screen);
}

void ScreenModel::setProps(const json& op) {
  auto screen = screens_.find(op.value("f", ""));
  if (screen == screens_.end()) return;
  // A "set" with no "p" applies an empty object, which changes nothing. A "set" for an unknown
  // form or control is dropped.
  const json& p = op.contains("p") ? op["p"] : json::object();
  if (!op.contains("w")) return applyScreen(screen->second, p);
  auto control = screen->second.controls.find(op.value("w", ""));
  if (control != screen->second.controls.end()) applyControl(control->second, p);
}

void ScreenModel::remember(std::vector<std::string>& seen, std::set<std::string>& known, const std::string& name) {
  // A name is appended to seen only the first time known accepts it.
  if (known.insert(name).second) seen.push_back(name);
}

// The sheet's place among its tab control's sheets decides whether it is the active one.
bool ScreenModel::shown(const Screen& screen, const Control& control, bool activeSheets) const {
  // The walk stops at a missing or empty container, and the guard of 64 bounds a cycle in the
  // containers. Each level must be both visible and enabled.
  const Control* c = &control;
  for (int guard = 0; c && guard < 64; ++guard) {
    if (!c->visible || !c->enabled) return false;
    if (c->container.empty()) break;
    auto parent = screen.controls.find(c->container);
    if (parent == screen.controls.end()) break;
    if (activeSheets && c->kind == "tab" && parent->second.kind == "tabs") {
      // The sheet's index counts the tab siblings ahead of it in creation order. For sheets A, B
      // and C with active 1, only B passes.
      int index = 0;
      for (const std::string& name : screen.order) {
        if (name == c->name) break;
        const Control& other = screen.controls.at(name);
        if (other.container == parent->first && other.kind == "tab") ++index;
      }
      if (index != parent->second.active) return false;
    }
    c = &parent->second;
  }
  return windowShown(screen);
}

bool ScreenModel::windowShown(const Screen& screen) const {
  const Screen* s = &screen;
  // Any invisible window up the host chain hides the screen. An empty or unknown host ends the
  // chain.
  for (int guard = 0; s && guard < 16; ++guard) {
    if (!s->visible) return false;
    auto host = screens_.find(s->host);
    s = s->host.empty() || host == screens_.end() ? nullptr : &host->second;
  }
  return true;
}

bool ScreenModel::onTop(const Screen& screen) const {
  // Any pending message blocks every screen.
  if (!questions_.empty()) return false;
  const Screen* window = &screen;
  // The check climbs to the outermost host, then rejects the window if a visible top-level modal
  // has a strictly higher rank().
  for (int guard = 0; !window->host.empty() && guard < 16; ++guard) {
    auto host = screens_.find(window->host);
    if (host == screens_.end()) break;
    window = &host->second;
  }
  return std::none_of(screens_.begin(), screens_.end(), [&](const auto& entry) {
    const Screen& other = entry.second;
    return other.modal && other.visible && other.host.empty() && other.rank() > window->rank();
  });
}

std::vector<Target> ScreenModel::reachable() const {
  std::vector<Target> out;
  for (const auto& [name, screen] : screens_) {
    // Timers are never offered as targets, and inactive tab sheets hide their controls.
    if (!onTop(screen)) continue;
    for (const auto& [cname, control] : screen.controls)
      if (control.kind != "timer" && shown(screen, control, true)) out.push_back({&screen, &control});
  }
  return out;
}

std::vector<const Screen*> ScreenModel::reachableScreens() const {
  std::vector<const Screen*> out;
  for (const auto& [name, screen] : screens_)
    if (windowShown(screen) && onTop(screen)) out.push_back(&screen);
  return out;
}

std::vector<Target> ScreenModel::runningTimers() const {
  std::vector<Target> out;
  for (const auto& [name, screen] : screens_)
    for (const auto& [cname, control] : screen.controls)
      if (control.kind == "timer" && control.events.count("timer") && shown(screen, control, false))
        out.push_back({&screen, &control});
  return out;
}

std::vector<Target> ScreenModel::dueTimers(Clock::time_point now) const {
  std::vector<Target> out = runningTimers();
  // The result keeps timers whose dueAt is at or before now.
  std::erase_if(out, [now](const Target& t) { return now < t.control->dueAt(); });
  return out;
}

// Restamping armedAt restarts the interval, and unknown form or timer names are ignored.
void ScreenModel::fired(const std::string& form, const std::string& timer) {
  auto screen = screens_.find(form);
  if (screen == screens_.end()) return;
  auto control = screen->second.controls.find(timer);
  if (control != screen->second.controls.end()) control->second.armedAt = Clock::now();
}

}  // namespace fuzz
