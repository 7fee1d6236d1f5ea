// ui/edit.h — single-line edit box and multi-line memo.
//
//   eClave.setPassword(true);          // masks what is typed, switchable at run time
//   eCodigo.setUpperCase(true);        // typed text arrives in upper case
//   eNombre.setReadOnly(true);         // the browser's value is ignored while read-only
#pragma once
#include "ui/widget.h"

namespace ui {

class Edit : public Widget {
 public:
  Edit(Container& parent, std::string name, std::string text = {});

  const std::string& text() const { return text_; }
  void setText(std::string text);
  void clear() { setText({}); }
  void setPlaceholder(std::string placeholder);
  bool password() const { return password_; }
  void setPassword(bool password);
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);
  void setUpperCase(bool upperCase);
  // Characters the user may enter (the browser stops typing there); App::maxTextLength by default.
  void setMaxLength(std::size_t characters);

  void writeProps(nlohmann::json& out, std::uint32_t props) const override;
  bool checkValue(const nlohmann::json& value) const override;
  void takeValue(const nlohmann::json& value) override;
  bool acceptsInput() const override { return !readOnly_; }

 protected:
  Edit(Container& parent, std::string name, const char* kind);

 private:
  enum : std::uint32_t { kText = kOwnFirst, kOptions = kOwnFirst << 1 };
  std::string text_;
  std::string placeholder_;
  std::size_t maxLength_;
  bool password_ = false;
  bool readOnly_ = false;
  bool upperCase_ = false;
};

class Memo : public Edit {
 public:
  Memo(Container& parent, std::string name);
};

}  // namespace ui
