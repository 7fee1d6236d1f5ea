#include "server/session_start.h"

#include "server/TMainMenuForm.h"

namespace server {

void startSession(ui::Session& session, std::shared_ptr<const common::Site> site) {
  auto& main = session.form<TMainMenuForm>();
  main.start(std::move(site));
  main.show();
  session.onTimeout([](ui::Session& s) {
    if (!s.loggedIn()) return kLoginPanelExtensionMs;
    s.form<TMainMenuForm>().cerrarRegistro();
    return 0;
  });
  // FIXME: open TRestablecerClaveForm with the page's "restablecer" parameter once the toolkit
  // hands the session the address it was started from.
}

}  // namespace server
