// ui/form.h — a window (or a frame shown inside another window) and the registry of its
// controls. Screens derive from it and keep their controls as members:
//
//   class TListadoForm : public ui::Form {
//    public:
//     explicit TListadoForm(ui::Session& session) : ui::Form(session) {
//       bEliminar.onClick([this] { bEliminarClick(); });
//       onKey(ui::Key::F6, [this] { guardar(); });
//     }
//    private:
//     ui::Button bEliminar{*this, "bEliminar"};
//   };
//
// A session holds one instance per form class (Session::form<T>()); closing hides it and
// keeps its state, destroy() removes it after the current event.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "ui/widget.h"

namespace ui {

using Params = std::map<std::string, std::string, std::less<>>;

class Form : public Container {
 public:
  explicit Form(Session& session);
  ~Form() override;

  Session& session() const { return *session_; }
  // The class name, as the browser's data-form attribute and tests see it.
  const std::string& className() const { return className_; }

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  bool modal() const { return modal_; }
  void setModal(bool modal);
  void setBorderless(bool borderless);
  void setOnTop(bool onTop);
  bool maximized() const { return maximized_; }
  void setMaximized(bool maximized);
  // The session's main window: fills the page, has no caption bar and cannot be closed.
  void setMainWindow();
  bool isMainWindow() const { return main_; }
  // Shows this form as a frame inside host (at its bounds) instead of as a window.
  void embedIn(Form& host);
  Form* host() const { return host_; }
  // Stacking order of windows, as the browser stacks them: modal ones above the others,
  // "on top" ones above all; among equals the one shown last.
  int rank() const { return (onTop_ ? 200000 : 0) + (modal_ ? 100000 : 0) + z_; }

  // Shows the form above the others and starts its enabled timers.
  void show();
  // Hides the form without asking; its state stays for the next show().
  void close();
  // Closes unless a close query refuses; what Esc and the close button do.
  bool requestClose();
  // Removes the form and its controls once the current event has finished.
  void destroy();

  void onShow(Handler handler) { onShow_.push_back(std::move(handler)); }
  void onCloseQuery(std::function<bool()> query) { closeQuery_ = std::move(query); }
  void onClose(Handler handler) { onClose_.push_back(std::move(handler)); }
  // Main window only: the browser's page changed size (width() and height() hold it).
  void onResize(Handler handler) { onResize_ = std::move(handler); }
  // Named events sent by scripts of the page or of an HTML frame ("SessionClosed").
  void onEvent(std::string name, std::function<void(const Params&)> handler);

  Widget* find(std::string_view name) const;
  const std::vector<Widget*>& widgets() const { return widgets_; }

  // Protocol side.
  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  void dispatch(Event event, Key key, const nlohmann::json& args) override;
  bool handlesCustom(std::string_view name) const;
  void runCustom(std::string_view name, const Params& params);
  void runClose();
  void resized(int width, int height);

 private:
  friend class Widget;
  friend class Session;
  enum : std::uint32_t {
    kCaption = kOwnFirst << 0,
    kWindow = kOwnFirst << 1,
    kZ = kOwnFirst << 2,
  };
  void add(Widget& widget);
  void remove(Widget& widget);

  Session* session_;
  std::string className_;
  std::type_index type_{typeid(void)};
  std::string caption_;
  std::vector<Widget*> widgets_;
  std::vector<Handler> onShow_;
  std::vector<Handler> onClose_;
  std::function<bool()> closeQuery_;
  Handler onResize_;
  std::vector<std::pair<std::string, std::function<void(const Params&)>>> custom_;
  Form* host_ = nullptr;
  int z_ = 0;
  bool modal_ = false;
  bool borderless_ = false;
  bool onTop_ = false;
  bool maximized_ = false;
  bool main_ = false;
};

}  // namespace ui
