// fuzz/screen_model.h — what a fuzzing client knows of its session's screens, learned only from
// the answers' operations, as the browser learns it: forms with their controls (kind,
// container, events and keys taken, items, grid columns and rows, timer arming) and the boxes
// waiting for an answer.
//
//   fuzz::ScreenModel model;
//   if (model.apply(response.data())) reopenThePage();   // a page or restart operation
//   for (const fuzz::Target& t : model.reachable()) ...   // controls a user could touch now
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzz {

using Clock = std::chrono::steady_clock;

struct Column {
  std::string field;
  std::string editor;       // "" when the cell is not edited in place
  nlohmann::json options;   // the drop-down's choices, when it has them
};

struct Control {
  std::string name, kind, container;  // container "": the form itself
  bool visible = true, enabled = true;
  std::set<std::string> events, keys;
  std::vector<std::string> items;     // combo and list boxes
  bool listOnly = true;
  std::size_t maxLength = 0;          // edits; 0 when unknown
  std::size_t rows = 0;               // grids
  std::vector<Column> columns;
  int active = 0;                     // tab controls
  std::int64_t interval = 0;          // timers
  std::uint64_t arm = 0;
  Clock::time_point armedAt{};

  Clock::time_point dueAt() const { return armedAt + std::chrono::milliseconds(interval); }
};

struct Screen {
  std::string name, host;
  bool visible = false, modal = false, main = false, onTop = false;
  int z = 0;
  std::set<std::string> keys;
  std::vector<std::string> custom;
  std::map<std::string, Control> controls;
  std::vector<std::string> order;  // as the form lists them: tab sheets count in this order

  int rank() const { return (onTop ? 200000 : 0) + (modal ? 100000 : 0) + z; }
};

struct Question {
  std::uint64_t id = 0;
  bool ask = false;  // a Yes/No question rather than a message
  std::string text;
};

struct Target {
  const Screen* screen;
  const Control* control;
};

class ScreenModel {
 public:
  // Applies one answer; true when it asks for a new page (a page or restart operation).
  bool apply(const nlohmann::json& response);
  void clear();

  const std::map<std::string, Screen>& screens() const { return screens_; }
  std::deque<Question>& questions() { return questions_; }
  // Controls shown with every container, enabled, on the active tab sheet, on a window no
  // modal one covers; none while a box waits for its answer.
  std::vector<Target> reachable() const;
  // Windows a user could close or press keys on now.
  std::vector<const Screen*> reachableScreens() const;
  // Timers that count: shown with their containers and enabled, whatever window is on top.
  std::vector<Target> runningTimers() const;
  // Running timers whose interval has passed.
  std::vector<Target> dueTimers(Clock::time_point now) const;
  // The timer fired: its next interval counts from now.
  void fired(const std::string& form, const std::string& timer);
  // Every form and control name seen in this run, for events aimed at stale targets.
  const std::vector<std::string>& seenForms() const { return seenForms_; }
  const std::vector<std::string>& seenControls() const { return seenControls_; }

 private:
  void createForm(const nlohmann::json& op);
  void setProps(const nlohmann::json& op);
  void remember(std::vector<std::string>& seen, std::set<std::string>& known, const std::string& name);
  bool shown(const Screen& screen, const Control& control, bool activeSheets) const;
  bool windowShown(const Screen& screen) const;
  bool onTop(const Screen& screen) const;

  std::map<std::string, Screen> screens_;
  std::deque<Question> questions_;
  std::vector<std::string> seenForms_, seenControls_;
  std::set<std::string> knownForms_, knownControls_;
};

}  // namespace fuzz
