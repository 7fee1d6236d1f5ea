/*
 * Lists the bank accounts in a grid and drives the bank-account editor from it. The constructor
 * wires the buttons and keys, and each time the form is shown it clears any search and starts a
 * timer. When the timer fires it calls `cargar`, which fills the grid from the search's filter if
 * one is set, or else from a listing limited to the user's company and branch. Editing first
 * rebuilds the chosen account's movements and reloads the list, then opens the editor. Deleting
 * asks for confirmation first, and the list is read again after every change.
 */
#include "treasury/TListadoBancosForm.h"

#include "common/TSearchForm.h"
#include "common/grid_table.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "treasury/TFormularioBancosForm.h"
#include "treasury/bank_catalogue.h"
#include "treasury/bank_movements.h"

namespace {

// The accounts the user sees: a user bound to a company (and branch) sees only its own.
common::SearchFilter listado(const common::SessionContext& ctx) {
  // An empty `empresa` or `sucursal` in the scope means the user is not bound to one, so no
  // condition is added for it; a user bound only to a company gets just the `Empresa` condition.
  common::SearchScope scope = common::userScope(ctx);
  // The `Id > 0` base lets each scope condition be appended with `AND`; the third member, `Id`, is
  // the order.
  common::SearchFilter f{"SELECT * FROM bancos WHERE Id > 0", {}, "Id"};
  if (!scope.empresa.empty()) {
    f.sql += " AND Empresa = :Empresa";
    f.params.emplace_back("Empresa", scope.empresa);
  }
  if (!scope.sucursal.empty()) {
    f.sql += " AND Sucursal = :Sucursal";
    f.params.emplace_back("Sucursal", scope.sucursal);
  }
  return f;
}

}  // namespace

TListadoBancosForm::TListadoBancosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Listado de Bancos");
  layout();
  gBancos.setColumns({{.field = "Id", .title = "Id", .width = 60},
                      {.field = "Empresa", .title = "Empresa", .width = 200},
                      {.field = "Sucursal", .title = "Sucursal", .width = 150},
                      {.field = "TipoCuenta", .title = "Tipo de cuenta", .width = 140},
                      {.field = "Numero", .title = "Número de cuenta", .width = 140},
                      {.field = "Banco", .title = "Nombre banco", .width = 200},
                      {.field = "CuentaContable", .title = "Cuenta contable", .width = 130}});
  gBancos.setKeyField("Id");
  // The grid is loaded from the timer, not in the constructor or `onShow`, so the form is already
  // on screen when the query runs.
  tActiva.onTimer([this] { tActivaTimer(); });
  bNuevo.onClick([this] { bNuevoClick(); });
  bEditar.onClick([this] { bEditarClick(); });
  gBancos.onDoubleClick([this] { bEditarClick(); });
  bBuscar.onClick([this] { bBuscarClick(); });
  bEliminar.onClick([this] { bEliminarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { bNuevoClick(); });
  onKey(ui::Key::Home, [this] { bBuscarClick(); });
  // Opened from the menu, the list starts without a search.
  onShow([this] {
    // Clearing the filter here keeps a search from an earlier showing from carrying over into this
    // one.
    filtro_.reset();
    common::fillBelowTopBar(*this);
    tActiva.setEnabled(true);
  });
}

void TListadoBancosForm::layout() {
  kTitulo.setBounds(8, common::kToolbarTop, 300, 24);
  kTitulo.setBold(true);
  common::placeToolbar({&bNuevo, &bEditar, &bBuscar, &bEliminar, &bSalir}, common::kToolbarTop + 30);
  gBancos.setBounds(8, common::kToolbarBottom + 30, 1060, 500);
}

void TListadoBancosForm::tActivaTimer() {
  // Disabling first makes the timer a one-shot: each showing loads the list once.
  tActiva.setEnabled(false);
  cargar();
}

void TListadoBancosForm::cargar() {
  const common::SessionContext& ctx = common::context(session());
  db::Lease c = ctx.company();
  // `Keep::Position` keeps the selected row across reloads, so edits and deletes do not send the
  // user back to the top.
  gBancos.setSource(common::gridTable(common::searchRows(*c, filtro_ ? *filtro_ : listado(ctx))),
                    ui::Keep::Position);
}

void TListadoBancosForm::bNuevoClick() {
  session().form<TFormularioBancosForm>().abrir(0, "Crear una cuenta bancaria");
}

// The balance shown is rebuilt first from the account's own movements.
void TListadoBancosForm::bEditarClick() {
  // A negative row means no row is selected, for example when the grid is empty.
  if (gBancos.row() < 0) return;
  // `std::stoll` throws if the `Id` cell is not a number.
  std::int64_t id = std::stoll(gBancos.text("Id"));
  // The account is named to `rebuildMovements` by text built from its bank name and number;
  // `cargar` then runs so the grid reflects the rebuilt data before the editor opens.
  treasury::rebuildMovements(common::context(session()),
                             treasury::accountText(gBancos.text("Banco"), gBancos.text("Numero")));
  cargar();
  session().form<TFormularioBancosForm>().abrir(id, "Editar una cuenta bancaria");
}

void TListadoBancosForm::bBuscarClick() {
  session().form<TSearchForm>().abrir("Bancos", "Buscar una cuenta bancaria",
                                      [this](const std::optional<common::SearchFilter>& filtro) {
                                        filtro_ = filtro;
                                        cargar();
                                        return gBancos.rowCount() > 0;
                                      });
}

void TListadoBancosForm::bEliminarClick() {
  if (gBancos.row() < 0) return;
  // The row's values are copied now and captured by the confirm callback, so the delete acts on
  // the account named in the question even if the selection moves before the answer.
  std::int64_t id = std::stoll(gBancos.text("Id"));
  std::string numero = gBancos.text("Numero");
  std::string banco = gBancos.text("Banco");
  ui::confirm(*this,
              "Desea eliminar la cuenta bancaria " + numero +
                  "?. Los datos de transacciones del mismo permanecerán intactos.",
              [this, id, numero, banco] { eliminar(id, numero, banco); });
}

void TListadoBancosForm::eliminar(std::int64_t id, const std::string& numero, const std::string& banco) {
  // The catalogue row is removed by table and `Id`; the two texts and the `numero-banco`
  // description go with it, for example "123-Bogotá" for account 123 of that bank.
  treasury::deleteCatalogueRow(common::context(session()), "bancos", id, "ELIMINA CUENTA BANCARIA", "BANCOS",
                               numero + "-" + banco);
  cargar();
}

namespace treasury {
// This is the menu's entry: it shows the single instance of the list held by the session.
void abrirBancos(ui::Session& session) { session.form<TListadoBancosForm>().show(); }
}  // namespace treasury
