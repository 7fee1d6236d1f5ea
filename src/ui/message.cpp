/*
 * Thin wrappers that put a fixed label before the text and hand it to the form's session, which
 * queues the box; question also passes the form, so the pending answer belongs to that form.
 */
#include "ui/message.h"

#include "ui/session.h"

namespace ui {

void message(Form& form, std::string text) { form.session().message(std::move(text)); }

void info(Form& form, std::string text) { message(form, "INFORMACIÓN: " + text); }

void error(Form& form, std::string text) { message(form, "ERROR: " + text); }

void question(Form& form, std::string text, Handler onYes, Handler onNo) {
  form.session().question(form, std::move(text), std::move(onYes), std::move(onNo));
}

void confirm(Form& form, std::string text, Handler onYes, Handler onNo) {
  question(form, "CONFIRMACIÓN: " + text, std::move(onYes), std::move(onNo));
}

}  // namespace ui
