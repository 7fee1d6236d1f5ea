/*
 * Identifies a picture by its leading bytes and shows it through the session. A file or a byte
 * buffer is published under a session address; setUrl takes an address exactly as given. replace
 * is the one place the address changes: it unpublishes the previous address if this control
 * published it, and the destructor does the same, so a published address lasts only while the
 * control shows it. The address and the stretch flag are sent together as one property group.
 */
#include "ui/image.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "ui/session.h"

namespace ui {

std::string_view pictureType(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
  // A BMP must also be longer than 14 bytes.
  if (bytes.starts_with("BM") && bytes.size() > 14) return "image/bmp";
  return {};
}

Image::Image(Container& parent, std::string name) : Widget(parent, std::move(name), "image") {}

Image::~Image() {
  if (published_) session().unpublish(url_);
}

bool Image::loadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  // gcount is what was actually read, so a missing or short file gives a short or empty view and
  // is rejected.
  auto type = pictureType(std::string_view(head, static_cast<std::size_t>(in.gcount())));
  if (type.empty()) return false;
  // The file's path is handed to the session rather than its bytes.
  replace(session().publish({std::string(type), path.string(), nullptr, {}, true}), true);
  return true;
}

bool Image::setPicture(std::string bytes) {
  auto type = pictureType(bytes);
  if (type.empty()) return false;
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  replace(session().publish({std::string(type), {}, std::move(shared), {}, true}), true);
  return true;
}

void Image::setUrl(std::string url) { replace(std::move(url), false); }

void Image::replace(std::string url, bool published) {
  if (published_) session().unpublish(url_);
  url_ = std::move(url);
  published_ = published;
  changed(kSource);
}

void Image::setStretch(bool stretch) {
  if (stretch_ == stretch) return;
  stretch_ = stretch;
  changed(kSource);
}

void Image::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kSource) {
    out["src"] = url_;
    out["fit"] = stretch_;
  }
}

}  // namespace ui
