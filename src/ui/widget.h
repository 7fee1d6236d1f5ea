// ui/widget.h — the base of every control: a name, a place in its form, the properties all
// controls share and the handlers a screen binds.
//
//   ui::Edit eCodigo{*this, "eCodigo"};          // registered in the form under its name
//   eCodigo.onExit([this] { eCodigoExit(); });   // runs on the session's event thread
//
// Property setters only record what changed; the session sends the changes to the browser
// when the event ends. Widgets live as members of their form and die with it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ui/event.h"
#include "ui/key.h"

namespace ui {

class Container;
class Form;
class Session;

using Handler = std::function<void()>;

class Widget {
 public:
  Widget(Container& parent, std::string name, const char* kind);
  virtual ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  const std::string& name() const { return name_; }
  const char* kind() const { return kind_; }
  Form& form() const { return *form_; }
  Container* parent() const { return parent_; }
  Session& session() const;

  bool visible() const { return visible_; }
  void setVisible(bool visible);
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  // Visible itself and every container up to its form.
  bool shown() const;
  bool enabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);

  const std::string& hint() const { return hint_; }
  void setHint(std::string hint);
  // Pixels inside the parent; a control never placed flows after the previous one.
  void setBounds(int left, int top, int width, int height);
  void setPosition(int left, int top);
  void setSize(int width, int height);
  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // CSS colours ("#c00000", "red"); empty restores the theme's.
  void setFontColor(std::string color);
  void setColor(std::string color);
  void setHoverColor(std::string color);
  void setBold(bool bold);
  void setFontSize(int points);
  const std::string& fontColor() const;
  const std::string& color() const;

  // Text of the mask the browser shows while an event of this control runs.
  void setBusyText(std::string text);
  const std::string& busyText() const { return busyText_; }

  // Asks the browser to move the focus here once the event's changes are applied.
  void focus();

  void onClick(Handler handler) { bind(Event::Click, std::move(handler)); }
  void onDoubleClick(Handler handler) { bind(Event::DoubleClick, std::move(handler)); }
  void onChange(Handler handler) { bind(Event::Change, std::move(handler)); }
  void onEnter(Handler handler) { bind(Event::Enter, std::move(handler)); }
  void onExit(Handler handler) { bind(Event::Exit, std::move(handler)); }
  // Bound keys replace the browser's default for that key (Enter no longer moves on).
  void onKey(Key key, Handler handler);

  bool handles(Event event) const;
  bool handlesKey(Key key) const;

 protected:
  struct RootTag {};
  Widget(RootTag, Session& session, const char* kind);

  enum : std::uint32_t {
    kVisible = 1u << 0,
    kEnabled = 1u << 1,
    kHint = 1u << 2,
    kBounds = 1u << 3,
    kStyle = 1u << 4,
    kBusy = 1u << 5,
    kEvents = 1u << 6,
    kOwnFirst = 1u << 8,  // subclasses number their properties from here
    kAll = 0xffffffffu,
  };
  void changed(std::uint32_t props);
  void bind(Event event, Handler handler);
  void runHandler(Event event, Key key = Key::Enter);

 public:
  // Protocol side (ui/protocol.cpp, ui/session.cpp); screens do not call these.
  virtual void writeProps(nlohmann::json& out, std::uint32_t props) const;
  // Takes a value the browser reports; false when its shape is wrong for this control.
  virtual bool checkValue(const nlohmann::json& value) const;
  virtual void takeValue(const nlohmann::json& value);
  // Whether the browser may change this control's value now: the user reaches it
  // (ui/reach.h) and the control itself accepts input.
  bool takesInput() const;
  // The control's own part: a read-only edit does not accept input.
  virtual bool acceptsInput() const { return true; }
  // Sends every property again; the browser then shows the server's value, not a refused one.
  void resendValue() { changed(kAll); }
  // Checks the extra arguments of an event before anything changes.
  virtual bool checkEvent(Event event, const nlohmann::json& args) const;
  virtual void dispatch(Event event, Key key, const nlohmann::json& args);
  std::uint32_t takeDirty();

 private:
  struct Style;
  struct Binding {
    Event event;
    Key key;
    Handler handler;
  };
  const Style& style() const;
  Style& editStyle();

  std::string name_;
  const char* kind_;
  Form* form_;
  Container* parent_ = nullptr;
  std::string hint_;
  std::string busyText_;
  std::unique_ptr<Style> style_;
  std::vector<Binding> handlers_;
  std::int32_t left_ = -1, top_ = -1, width_ = -1, height_ = -1;
  std::uint32_t dirty_ = 0;
  bool visible_ = true;
  bool enabled_ = true;

  friend class Form;
};

// A widget other widgets can be placed in: forms, panels, group boxes, tabs and tab sheets.
class Container : public Widget {
 public:
  using Widget::Widget;
};

}  // namespace ui
