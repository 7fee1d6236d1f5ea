/*
 * Writes the notifications of widgets and forms into their session's pending state: the
 * dirty-widget list, the doomed forms, focus operations, the stacking counter, and the current
 * response's upload and reply data.
 */
#include "ui/change_tracker.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ui/session_pending.h"

namespace ui {

void ChangeTracker::markDirty(Widget& widget) { session_.dirty_.push_back(&widget); }

// Erases every copy of the pointer, since markDirty does not check for one already queued.
void ChangeTracker::forget(Widget& widget) { std::erase(session_.dirty_, &widget); }

void ChangeTracker::requestFocus(Widget& widget) {
  session_.pushOp({{"op", "focus"}, {"f", widget.form().className()}, {"w", widget.name()}});
}

void ChangeTracker::destroyLater(Form& form) {
  // Skips a form that is already doomed, so it is queued only once.
  if (!session_.doomed(form)) session_.doomed_.push_back(&form);
}

// Pre-increments, so each window gets a value higher than any earlier one.
int ChangeTracker::nextZ() { return ++session_.z_; }

const UploadedFile* ChangeTracker::currentUpload() const { return session_.pending_->upload; }

nlohmann::json& ChangeTracker::reply() { return session_.pending_->reply; }

}  // namespace ui
