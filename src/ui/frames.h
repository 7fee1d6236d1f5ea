// ui/frames.h — a frame showing an address (the PDF viewer, a help page, a file to
// download) and a frame showing HTML of the screen's own (scripts allowed, isolated from
// the page). Scripts in an HTML frame raise named events with:
//   parent.postMessage({event: "saveimg", params: {img: data}}, "*")
#pragma once
#include <functional>

#include "ui/form.h"

namespace ui {

class UrlFrame : public Widget {
 public:
  UrlFrame(Container& parent, std::string name);
  const std::string& url() const { return url_; }
  // Loads the address again even when it did not change (the same PDF name rewritten).
  void setUrl(std::string url);
  void onLoad(Handler handler) { bind(Event::Load, std::move(handler)); }
  void writeProps(nlohmann::json& out, std::uint32_t props) const override;

 private:
  enum : std::uint32_t { kUrl = kOwnFirst };
  std::string url_;
  std::uint32_t generation_ = 0;
};

class HtmlFrame : public Widget {
 public:
  HtmlFrame(Container& parent, std::string name);
  ~HtmlFrame() override;
  const std::string& html() const { return html_; }
  void setHtml(std::string html);
  void onEvent(std::string name, std::function<void(const Params&)> handler);

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkEvent(Event event, const nlohmann::json& args) const override;
  void dispatch(Event event, Key key, const nlohmann::json& args) override;

 private:
  enum : std::uint32_t { kHtml = kOwnFirst, kNames = kOwnFirst << 1 };
  std::string html_;
  // The HTML is served as a session file, so the page's Content-Security-Policy (which a
  // srcdoc frame would inherit) does not apply to the screen's own scripts.
  std::string url_;
  std::vector<std::pair<std::string, std::function<void(const Params&)>>> handlers_;
};

}  // namespace ui
