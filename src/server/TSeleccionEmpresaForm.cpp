/*
 * Modal picker of the session's company. Each time it is shown it lists every company's
 * RazonSocial in Id order with the first preselected. On selection it refuses users bound to a
 * company, audits the change, remembers the company's Id in a cookie and hands the company to the
 * main menu, which then always asks for a branch.
 */
#include "server/TSeleccionEmpresaForm.h"

#include "common/audit.h"
#include "common/user_binding.h"
#include "server/TMainMenuForm.h"
#include "server/account_rows.h"

TSeleccionEmpresaForm::TSeleccionEmpresaForm(ui::Session& session) : ui::Form(session) {
  setCaption("Seleccione la empresa con la que desea trabajar");
  setModal(true);
  setBounds(-1, -1, 440, 140);
  cEmpresas.setBounds(20, 20, 400, 28);
  bSeleccionar.setBounds(20, 64, 400, 32);
  bSeleccionar.onClick([this] { bSeleccionarClick(); });
  onShow([this] { llenar(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TSeleccionEmpresaForm::llenar() {
  std::vector<std::string> names;
  for (const db::Row& row : server::companies(*common::context(session()).company()))
    names.push_back(row.text("RazonSocial"));
  cEmpresas.setItems(std::move(names));
  cEmpresas.setItemIndex(0);
}

void TSeleccionEmpresaForm::bSeleccionarClick() {
  common::SessionContext& ctx = common::context(session());
  // The main window never offers this to a bound user; the check stands whatever the browser sends.
  if (common::isBoundToCompany(ctx)) return ui::error(*this, "Usted no tiene permitido cambiar de empresa.");
  std::optional<db::Row> empresa;
  {
    db::Lease c = ctx.company();
    empresa = server::companyByName(*c, cEmpresas.text());
    // A name no longer found, for instance one renamed since the list was filled, ends the click
    // silently with the form still open.
    if (!empresa) return;
    db::Transaction tx = c.begin();
    common::audit(tx, ctx, "CAMBIA DE EMPRESA", "EMPRESAS", ctx.empresa() + " - " + empresa->text("RazonSocial"));
    tx.commit();
  }
  // The cookie holds the numeric Id, the form companyById reads back.
  session().setCookie("vIdEmpresa", empresa->text("Id"), 365);
  close();
  session().form<TMainMenuForm>().abrirEmpresa(std::move(*empresa), TMainMenuForm::BranchChoice::Always);
}
