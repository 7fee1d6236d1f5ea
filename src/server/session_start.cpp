#include "server/session_start.h"

#include "server/TMainMenuForm.h"
#include "server/TRestablecerClaveForm.h"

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
  // The link of a password-reset e-mail opens the page with its code.
  if (auto code = session.pageParameter("restablecer"); !code.empty())
    session.form<TRestablecerClaveForm>().abrir(code);
}

}  // namespace server
