// ui/upload.h — a button that sends one file of the user's to the server.
//
//   ui::Upload uFoto{*this, "uFoto", "Cargar"};
//   uFoto.setAccept(".bmp,.jpg,.png");
//   uFoto.setMaxBytes(2 << 20);
//   uFoto.onUpload([this](const ui::UploadedFile& f) { guardarFoto(f.bytes); });
//
// A file over the limit is refused with the App's message and never reaches the handler.
#pragma once
#include <cstddef>
#include <functional>

#include "ui/session.h"
#include "ui/captioned.h"

namespace ui {

class Upload : public Captioned<Widget> {
 public:
  Upload(Container& parent, std::string name, std::string caption = {});
  // File name patterns offered by the browser's chooser (".csv", ".bmp,.jpg").
  void setAccept(std::string accept);
  std::size_t maxBytes() const { return maxBytes_; }
  void setMaxBytes(std::size_t maxBytes);
  void onUpload(std::function<void(const UploadedFile&)> handler);

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkEvent(Event event, const nlohmann::json& args) const override;
  void dispatch(Event event, Key key, const nlohmann::json& args) override;

 private:
  enum : std::uint32_t { kOptions = kCaptionNext };
  std::string accept_;
  std::size_t maxBytes_ = 16u << 20;
  std::function<void(const UploadedFile&)> handler_;
};

}  // namespace ui
