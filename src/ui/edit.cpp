/*
 * Implements the edit box and memo: one text value plus display options, sent to the browser as
 * two separately flagged groups, kText and kOptions. Setters report a group only when a value
 * really changes. Browser input passes checkValue (length in characters, and App::takesText except
 * for password fields) before takeValue stores it, upper-cased when that option is on.
 */
#include "ui/edit.h"

#include <nlohmann/json.hpp>

#include "ui/session.h"
#include "ui/text.h"

namespace ui {

// The length limit starts from the application-wide maxTextLength.
Edit::Edit(Container& parent, std::string name, std::string text)
    : Widget(parent, std::move(name), "edit"), text_(std::move(text)),
      maxLength_(session().app().maxTextLength) {}

// For subclasses such as Memo that send their own kind; the text starts empty.
Edit::Edit(Container& parent, std::string name, const char* kind)
    : Widget(parent, std::move(name), kind), maxLength_(session().app().maxTextLength) {}

Memo::Memo(Container& parent, std::string name) : Edit(parent, std::move(name), "memo") {}

void Edit::setText(std::string text) {
  // Converting before the comparison makes setting "abc" over "ABC" a no-op.
  if (upperCase_) text = upperCase(text);
  if (text_ == text) return;
  text_ = std::move(text);
  changed(kText);
}

void Edit::setPlaceholder(std::string placeholder) {
  if (placeholder_ == placeholder) return;
  placeholder_ = std::move(placeholder);
  changed(kOptions);
}

void Edit::setPassword(bool password) {
  if (password_ == password) return;
  password_ = password;
  changed(kOptions);
}

void Edit::setReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  changed(kOptions);
}

void Edit::setMaxLength(std::size_t characters) {
  if (maxLength_ == characters) return;
  maxLength_ = characters;
  changed(kOptions);
}

void Edit::setUpperCase(bool upperCase) {
  if (upperCase_ == upperCase) return;
  upperCase_ = upperCase;
  changed(kOptions);
  // Switching upper case on re-runs setText so existing text converts; switching it off leaves the
  // text as it is.
  if (upperCase_) setText(text_);
}

void Edit::writeProps(nlohmann::json& out, std::uint32_t props) const {
  Widget::writeProps(out, props);
  if (props & kText) out["text"] = text_;
  if (props & kOptions) {
    out["ph"] = placeholder_;
    out["pw"] = password_;
    out["ro"] = readOnly_;
    out["uc"] = upperCase_;
    out["ml"] = maxLength_;
  }
}

bool Edit::checkValue(const nlohmann::json& value) const {
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  // A password's text skips takesText and is limited only by its character count.
  return characterCount(text) <= maxLength_ && (password_ || session().app().takesText(text));
}

void Edit::takeValue(const nlohmann::json& value) {
  const auto& text = value.get_ref<const std::string&>();
  text_ = upperCase_ ? upperCase(text) : text;
  // The browser shows what it sent; only a case change has to go back.
  if (text_ != text) changed(kText);
}

}  // namespace ui
