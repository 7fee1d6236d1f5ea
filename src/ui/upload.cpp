/*
 * Holds an upload button's accepted patterns, byte limit and single handler. It sends the
 * patterns, the limit and the App's refusal and OK texts to the browser under one change bit. An
 * upload event is taken only when a handler is set. The session's file for the event is checked
 * against the limit before the handler sees it.
 */
#include "ui/upload.h"

#include <nlohmann/json.hpp>

#include "ui/change_tracker.h"

namespace ui {

Upload::Upload(Container& parent, std::string name, std::string caption)
    : Captioned(parent, std::move(name), "upload", std::move(caption)) {}

void Upload::setAccept(std::string accept) {
  accept_ = std::move(accept);
  changed(kOptions);
}

void Upload::setMaxBytes(std::size_t maxBytes) {
  maxBytes_ = maxBytes;
  changed(kOptions);
}

void Upload::onUpload(std::function<void(const UploadedFile&)> handler) {
  handler_ = std::move(handler);
  changed(kEvents);
}

void Upload::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Captioned::writeProps(out, props);
  if (props & kOptions) {
    out["accept"] = accept_;
    out["max"] = maxBytes_;
    out["big"] = session().app().uploadTooLargeText;
    out["ok"] = session().app().okText;
  }
}

bool Upload::checkEvent(Event event, const nlohmann::json& args) const {
  return event == Event::Upload ? static_cast<bool>(handler_) : Widget::checkEvent(event, args);
}

void Upload::dispatch(Event event, Key key, const nlohmann::json& args) {
  if (event != Event::Upload) return Widget::dispatch(event, key, args);
  const UploadedFile* file = ChangeTracker(session()).currentUpload();
  // Example: after setMaxBytes(2 << 20), a file of 2097152 bytes passes, and one byte more shows
  // the message instead.
  if (file->bytes.size() > maxBytes_) {
    session().message(session().app().uploadTooLargeText);
    return;
  }
  // A copy, so the handler may replace itself through onUpload while it runs.
  auto handler = handler_;
  handler(*file);
}

}  // namespace ui
