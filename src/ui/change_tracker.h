// ui/change_tracker.h — how widgets and forms tell their session what changed during an
// event, for the response that ends it. Internal to ui/: screens change widgets through
// their setters and never include this.
//
//   ui::ChangeTracker(session()).markDirty(*this);  // sent as a "set" when the event ends
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "ui/session.h"

namespace ui {

class ChangeTracker {
 public:
  explicit ChangeTracker(Session& session) : session_(session) {}

  // The widget's properties changed; forget() before it dies with changes unsent.
  void markDirty(Widget& widget);
  void forget(Widget& widget);
  void requestFocus(Widget& widget);
  // The form is gone for every look-up at once and destroyed when the event ends.
  void destroyLater(Form& form);
  // Stacking order for a window shown now: above every earlier one.
  int nextZ();
  // The file of the upload event being handled, else null.
  const UploadedFile* currentUpload() const;
  // Extra data of the current response (a grid's window of rows).
  nlohmann::json& reply();

 private:
  Session& session_;
};

}  // namespace ui
