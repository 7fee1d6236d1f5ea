/*
 * Implements two frame widgets. UrlFrame sends an address together with a generation counter;
 * HtmlFrame publishes its HTML as a session file and relays named custom events raised by its
 * scripts. HtmlFrame keeps the published address in url_, unpublishing the previous file whenever
 * the HTML changes and when the frame is destroyed. Custom events are admitted by checkEvent only
 * for names with a registered handler, and dispatch runs the first handler with that name.
 */
#include "ui/frames.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ui/params.h"
#include "ui/session.h"

namespace ui {

UrlFrame::UrlFrame(Container& parent, std::string name)
    : Widget(parent, std::move(name), "urlframe") {}

void UrlFrame::setUrl(std::string url) {
  url_ = std::move(url);
  // Bumping the generation on every call makes the browser reload even when url_ is unchanged.
  ++generation_;
  changed(kUrl);
}

void UrlFrame::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kUrl) {
    out["url"] = url_;
    out["gen"] = generation_;
  }
}

HtmlFrame::HtmlFrame(Container& parent, std::string name)
    : Widget(parent, std::move(name), "htmlframe") {}

HtmlFrame::~HtmlFrame() {
  if (!url_.empty()) session().unpublish(url_);
}

void HtmlFrame::setHtml(std::string html) {
  if (html_ == html) return;
  html_ = std::move(html);
  // The old file is dropped before a new one is published, so each frame holds one file at a time.
  if (!url_.empty()) session().unpublish(url_);
  url_ = session().publish({.contentType = "text/html; charset=utf-8",
                            .bytes = std::make_shared<const std::string>(html_),
                            .owned = true});
  changed(kHtml);
}

void HtmlFrame::onEvent(std::string name, std::function<void(const Params&)> handler) {
  handlers_.emplace_back(std::move(name), std::move(handler));
  changed(kNames);
}

void HtmlFrame::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kHtml) out["src"] = url_;
  if (props & kNames) {
    auto names = nlohmann::json::array();
    for (const auto& [name, handler] : handlers_) names.push_back(name);
    out["names"] = std::move(names);
  }
}

// A custom event needs a string "name" that matches a registered handler; anything else is
// refused.
bool HtmlFrame::checkEvent(Event event, const nlohmann::json& args) const {
  if (event != Event::Custom) return Widget::checkEvent(event, args);
  auto name = args.find("name");
  if (name == args.end() || !name->is_string()) return false;
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const auto& h) { return h.first == name->get_ref<const std::string&>(); });
}

void HtmlFrame::dispatch(Event event, Key key, const nlohmann::json& args) {
  if (event != Event::Custom) return Widget::dispatch(event, key, args);
  Params params = paramsOf(args);
  // Relies on args carrying a string name, which checkEvent requires.
  const auto& name = args["name"].get_ref<const std::string&>();
  for (const auto& [n, handler] : handlers_)
    if (n == name) {
      // A copy keeps the handler alive even if it adds handlers while running.
      auto copy = handler;
      copy(params);
      return;
    }
}

}  // namespace ui
