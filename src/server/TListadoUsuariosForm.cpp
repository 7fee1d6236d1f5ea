/*
 * Lists the account's users in a grid and is the entry point for creating, editing, deleting and
 * setting permissions on them. Each show clears the search and arms tCargar, whose one-shot tick
 * calls actualizar to fill the grid. filtro_ is the shared state: while it is set, actualizar
 * reads the rows through it instead of the full query, and export sends the same SQL, parameters
 * and order. The search dialog replaces filtro_ and reloads. Edit, delete and permissions all act
 * on the selected row's NumeroIdentificacion.
 */
#include "server/TListadoUsuariosForm.h"

#include "common/TSearchForm.h"
#include "common/grid_table.h"
#include "common/guard.h"
#include "common/pending_option.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "printing/listing_export.h"
#include "printing/print_procedure.h"
#include "server/TFormularioUsuariosForm.h"
#include "server/TPermisosForm.h"
#include "server/users.h"

namespace {
// Rows with Id 0 or below never appear. No ORDER BY here: actualizar appends one, and export
// passes its order separately as "Id".
constexpr const char* kListado = "SELECT * FROM usuarios WHERE Id > 0";
}  // namespace

TListadoUsuariosForm::TListadoUsuariosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Listado de usuarios");
  layout();
  gUsuarios.setColumns({{.field = "NumeroIdentificacion", .title = "Identificación", .width = 130},
                        {.field = "Nombre", .title = "Nombre", .width = 240},
                        {.field = "Cargo", .title = "Cargo", .width = 130},
                        {.field = "CorreoElectronico", .title = "Correo electrónico", .width = 240},
                        {.field = "TelefonoMovil", .title = "Teléfono móvil", .width = 120},
                        {.field = "Empresa", .title = "Empresa", .width = 170},
                        {.field = "Sucursal", .title = "Sucursal", .width = 130},
                        {.field = "Alta", .title = "Alta", .width = 100, .format = "dd/MM/yyyy"}});
  // Edit, delete and permissions all read the selected user through this column.
  gUsuarios.setKeyField("NumeroIdentificacion");
  tCargar.onTimer([this] { tCargarTimer(); });
  bNuevo.onClick([this] { bNuevoClick(); });
  bEditar.onClick([this] { bEditarClick(); });
  // A double-click goes through the same selection and permission checks as the Edit button.
  gUsuarios.onDoubleClick([this] { bEditarClick(); });
  bEliminar.onClick([this] { bEliminarClick(); });
  bActualizar.onClick([this] { actualizar(); });
  bExportar.onClick([this] { bExportarClick(); });
  bImportar.onClick([this] { common::pendingOption(*this); });
  bImprimir.onClick([this] {
    printing::imprimirListado(*this, {.plantilla = "Listado de usuarios", .titulo = "Listado de Usuarios"});
  });
  bInformes.onClick([this] { common::permitted(*this, perm::VerInformesUsuarios); });
  bPermisos.onClick([this] { bPermisosClick(); });
  bBuscar.onClick([this] { bBuscarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { bNuevoClick(); });
  onKey(ui::Key::Delete, [this] { bEliminarClick(); });
  onKey(ui::Key::Home, [this] { bBuscarClick(); });
  // Opened from the menu, the list starts without a search.
  onShow([this] {
    // Each show starts from the full list, even if the form was last left on a search.
    filtro_.reset();
    common::fillBelowTopBar(*this);
    // The grid is not filled here: the 250 ms tCargar tick calls actualizar.
    tCargar.setEnabled(true);
  });
}

void TListadoUsuariosForm::layout() {
  common::placeToolbar({&bNuevo, &bEditar, &bEliminar, &bActualizar, &bExportar, &bImportar, &bImprimir, &bInformes,
                        &bPermisos, &bBuscar, &bSalir});
  gUsuarios.setBounds(8, common::kToolbarBottom, 1340, 560);
}

void TListadoUsuariosForm::tCargarTimer() {
  // Disabling the timer first makes it a one-shot, so the list loads once per show and not every
  // 250 ms.
  tCargar.setEnabled(false);
  actualizar();
}

void TListadoUsuariosForm::actualizar() {
  db::Lease c = common::context(session()).company();
  // With a search active, its rows replace the full list; with filtro_ empty, every user with Id
  // above 0 is read, ordered by Id.
  auto rows = filtro_ ? common::searchRows(*c, *filtro_)
                      : c->query(std::string(kListado) + " ORDER BY Id").table();
  // Keep::Position keeps the current row after a reload.
  gUsuarios.setSource(common::gridTable(rows), ui::Keep::Position);
}

void TListadoUsuariosForm::bExportarClick() {
  // The file is built from the same source the grid shows: the search's SQL, parameters and order,
  // or the base query with no parameters ordered by Id.
  printing::ofrecerExportacion(*this, {.sufijo = "-Listado usuarios.xls",
                                       .accion = "EXPORTA USUARIOS A EXCEL",
                                       .modulo = "USUARIOS",
                                       .sql = filtro_ ? filtro_->sql : kListado,
                                       .params = filtro_ ? filtro_->params : common::QuerySource::Params{},
                                       .orden = filtro_ ? filtro_->order : "Id",
                                       .grilla = &gUsuarios});
}

void TListadoUsuariosForm::bNuevoClick() {
  // Creating needs no selected row, so the editor gets an empty key. No permission is checked at
  // this point.
  session().form<TFormularioUsuariosForm>().abrir(TFormularioUsuariosForm::Modo::Creando, {}, "Listado");
}

void TListadoUsuariosForm::bEditarClick() {
  // A row below 0 means nothing is selected, for example when the grid is empty. The permission
  // check runs only once a row exists.
  if (gUsuarios.row() < 0 || !common::permitted(*this, perm::EditarUsuarios)) return;
  session().form<TFormularioUsuariosForm>().abrir(TFormularioUsuariosForm::Modo::Editando,
                                                  gUsuarios.text("NumeroIdentificacion"), "Listado");
}

void TListadoUsuariosForm::bEliminarClick() {
  if (gUsuarios.row() < 0 || !common::permitted(*this, perm::EliminarUsuarios)) return;
  std::string numero = gUsuarios.text("NumeroIdentificacion");
  // An account's only master could otherwise lock everyone out while still working in it.
  if (numero == common::context(session()).usuario()) return ui::error(*this, "No puede eliminar su propio usuario.");
  std::string nombre = gUsuarios.text("Nombre");
  // numero and nombre are captured by value, so the delete acts on the row that was selected when
  // the question was asked, even if the selection moves before the user confirms.
  ui::confirm(*this,
              "Desea eliminar el usuario " + nombre +
                  "?, esto eliminará de forma definitiva los datos de este usuario y será irreversible.",
              [this, numero, nombre] { eliminar(numero, nombre); });
}

void TListadoUsuariosForm::eliminar(const std::string& numero, const std::string& nombre) {
  server::deleteUser(common::context(session()), numero, nombre);
  // Reloading afterwards keeps the current search and the cursor position, so the deleted user
  // disappears from the grid.
  actualizar();
}

void TListadoUsuariosForm::bPermisosClick() {
  if (gUsuarios.row() < 0 || !common::permitted(*this, perm::GestionarPermisos)) return;
  // The permissions form gets both the identification number and the name of the selected user.
  session().form<TPermisosForm>().abrir(gUsuarios.text("NumeroIdentificacion"), gUsuarios.text("Nombre"));
}

void TListadoUsuariosForm::bBuscarClick() {
  session().form<TSearchForm>().abrir("Usuarios", "Buscar un usuario",
                                      [this](const std::optional<common::SearchFilter>& filtro) {
                                        // A nullopt from the dialog clears the search and brings
                                        // back the full list.
                                        filtro_ = filtro;
                                        actualizar();
                                        // The callback tells the search form whether the new
                                        // filter found any user.
                                        return gUsuarios.rowCount() > 0;
                                      });
}
