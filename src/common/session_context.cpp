/*
 * Implements the context's database leases, its current-row accessors and its settings copy, and
 * reaches the context through the session's main form, which must be a MainWindow.
 */
#include "common/session_context.h"

#include <chrono>
#include <stdexcept>

#include "db/error.h"
#include "ui/session.h"

namespace common {

db::Lease SessionContext::company() const {
  // Checked here so that an empty database name never reaches the pool.
  if (vBaseDeDatos.empty()) throw db::Error("no company database before login");
  return site->pool->borrow(vBaseDeDatos);
}

db::Lease SessionContext::global() const { return site->pool->borrow(kGlobalDatabase); }

namespace {
// An absent row yields "" instead of throwing, so these accessors also work before the rows are
// opened.
std::string column(const std::optional<db::Row>& row, std::string_view name) {
  return row ? row->text(name) : std::string();
}
}  // namespace

std::string SessionContext::empresa() const { return column(qEmpresa, "RazonSocial"); }
std::string SessionContext::sucursal() const { return column(qSucursal, "Nombre"); }
std::string SessionContext::usuario(std::string_view name) const { return column(qUsuario, name); }

// Each field is overwritten from the site setting of the same name, so calling it again refreshes
// all of them.
void SessionContext::copySettings() {
  const Site& s = *site;
  vAppName = s.setting("vAppName");
  vAppVersion = s.setting("vAppVersion");
  vSmtpMail = s.setting("vSmtpMail");
  vSmtpServer = s.setting("vSmtpServer");
  vSmtpPassword = s.setting("vSmtpPassword");
  vWebSite = s.setting("vWebSite");
  vTelefono = s.setting("vTelefono");
  vCelular = s.setting("vCelular");
  vCorreo = s.setting("vCorreo");
  vEmpresa = s.setting("vEmpresa");
  vDireccion = s.setting("vDireccion");
}

MainWindow::MainWindow(ui::Session& session)
    : ui::Form(session),
      timerAuxiliar(*this, "timerAuxiliar", std::chrono::milliseconds(250), ui::Timer::Disabled) {}

MainWindow& mainWindow(ui::Session& session) {
  // dynamic_cast gives null both when there is no main form and when it is of another type; either
  // case leads to the logic_error below.
  auto* main = dynamic_cast<MainWindow*>(session.mainForm());
  if (!main) throw std::logic_error("the session has no main window");
  return *main;
}

SessionContext& context(ui::Session& session) { return mainWindow(session).context; }

}  // namespace common
