// server/session_start.h — what every new browser session starts with: the main window with
// the login panel, and the idle time-out rule.
//
//   ui::Server server(options, [site](ui::Session& s) { server::startSession(s, site); });
#pragma once
#include <memory>

#include "common/site.h"
#include "ui/session.h"

namespace server {

// Sessions that never logged in live on 15 s at a time while their page is open; a logged-in
// session that times out closes its session row and ends.
inline constexpr int kLoginPanelExtensionMs = 15000;

void startSession(ui::Session& session, std::shared_ptr<const common::Site> site);

}  // namespace server
