/*
 * Modal picker of a branch within the session's current company. On show it lists that company's
 * branch names in Id order. On selection it refuses users bound to a branch, audits the change in
 * a transaction that ends with the inner block, reopens the main menu on the branch and remembers
 * the branch in a cookie.
 */
#include "server/TSeleccionSucursalForm.h"

#include "common/audit.h"
#include "common/user_binding.h"
#include "server/TMainMenuForm.h"
#include "server/account_rows.h"

TSeleccionSucursalForm::TSeleccionSucursalForm(ui::Session& session) : ui::Form(session) {
  setCaption("Seleccione la sucursal con la que desea trabajar");
  setModal(true);
  setBounds(-1, -1, 440, 140);
  cSucursales.setBounds(20, 20, 400, 28);
  bSeleccionar.setBounds(20, 64, 400, 32);
  bSeleccionar.onClick([this] { bSeleccionarClick(); });
  onShow([this] { llenar(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TSeleccionSucursalForm::llenar() {
  const common::SessionContext& ctx = common::context(session());
  std::vector<std::string> names;
  for (const db::Row& row : server::branches(*ctx.company(), ctx.empresa())) names.push_back(row.text("Nombre"));
  cSucursales.setItems(std::move(names));
  cSucursales.setItemIndex(0);
}

void TSeleccionSucursalForm::bSeleccionarClick() {
  common::SessionContext& ctx = common::context(session());
  if (common::isBoundToBranch(ctx)) return ui::error(*this, "Usted no tiene permitido cambiar de sucursal.");
  std::optional<db::Row> sucursal;
  {
    db::Lease c = ctx.company();
    sucursal = server::branch(*c, ctx.empresa(), cSucursales.text());
    if (!sucursal) return;
    db::Transaction tx = c.begin();
    common::audit(tx, ctx, "CAMBIA DE SUCURSAL", "SUCURSALES", ctx.sucursal() + " - " + sucursal->text("Nombre"));
    tx.commit();
  }
  // The name is copied first because the row is moved into abrirSucursal below; unlike the company
  // cookie, this cookie holds the name rather than the Id.
  std::string nombre = sucursal->text("Nombre");
  close();
  session().form<TMainMenuForm>().abrirSucursal(std::move(*sucursal));
  session().setCookie("vIdSucursal", nombre, 365);
}
