// ui/image.h — a picture from a file, from stored bytes (JPEG, PNG or BMP) or from a public
// address; clickable with a hint when a click handler is bound.
//
//   iLogo.loadFile(startFolder / "StartImages" / "Logo Color.png");
//   if (!iBanner.setPicture(row.bytes("Imagen"))) { /* not a picture: the old one stays */ }
#pragma once
#include <filesystem>
#include <string_view>

#include "ui/widget.h"

namespace ui {

// "image/jpeg", "image/png" or "image/bmp" from the first bytes; empty when none of them.
std::string_view pictureType(std::string_view bytes);

class Image : public Widget {
 public:
  Image(Container& parent, std::string name);
  ~Image() override;

  // False, and the picture unchanged, when the file is missing or not a picture.
  bool loadFile(const std::filesystem::path& path);
  // False, and the picture unchanged, when the bytes are not JPEG, PNG or BMP.
  bool setPicture(std::string bytes);
  // An address anyone may fetch (a page of the server such as /StartImages/...).
  void setUrl(std::string url);
  void clear() { setUrl({}); }
  const std::string& url() const { return url_; }
  // Scales the picture to the control's size instead of showing it at its own size.
  void setStretch(bool stretch);

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;

 private:
  enum : std::uint32_t { kSource = kOwnFirst };
  void replace(std::string url, bool published);

  std::string url_;
  bool published_ = false;
  bool stretch_ = false;
};

}  // namespace ui
