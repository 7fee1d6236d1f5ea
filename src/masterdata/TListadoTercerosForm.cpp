/*
 * Customer or supplier list that takes its role from abrir. abrir clears the search, sets the
 * title, shows the form and starts tActiva. The timer's handler loads once through actualizar,
 * which reads the full result into an in-memory table. That result comes from the search filter or
 * from the role's listing. The role also picks the permissions for edit and delete. It names the
 * print variable, the export file and the module, and it is passed to the editor and to the
 * delete.
 */
#include "masterdata/TListadoTercerosForm.h"

#include <algorithm>
#include <cctype>

#include "common/TSearchForm.h"
#include "common/grid_table.h"
#include "common/guard.h"
#include "common/pending_option.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "masterdata/TFormularioTercerosForm.h"
#include "masterdata/third_parties.h"
#include "printing/listing_export.h"
#include "printing/print_procedure.h"

TListadoTercerosForm::TListadoTercerosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Administración de terceros (Personas, Proveedores y Clientes)");
  layout();
  gTerceros.setColumns({{.field = "Categoria", .title = "Categoría", .width = 100},
                        {.field = "TipoIdentificacion", .title = "TipoIdentificacion", .width = 150},
                        {.field = "NumeroIdentificacion", .title = "Número Identificación", .width = 150},
                        {.field = "Nombre", .title = "Nombre", .width = 250},
                        {.field = "Direccion", .title = "Dirección", .width = 200},
                        {.field = "Barrio", .title = "Barrio", .width = 120},
                        {.field = "Zona", .title = "Zona", .width = 100},
                        {.field = "Ciudad", .title = "Ciudad", .width = 200},
                        {.field = "TelefonoFijo", .title = "TelefonoFijo", .width = 110},
                        {.field = "TelefonoMovil", .title = "TelefonoMovil", .width = 110},
                        {.field = "CorreoElectronico", .title = "CorreoElectronico", .width = 200},
                        {.field = "Contacto", .title = "Contacto", .width = 150},
                        {.field = "TipoEmpresa", .title = "TipoEmpresa", .width = 120},
                        {.field = "Asesor", .title = "Asesor Comercial", .width = 150},
                        {.field = "Cupo", .title = "Cupo de Crédito", .width = 130, .align = ui::Align::Right,
                         .format = "$#,##0.00"},
                        {.field = "Formapago", .title = "Forma de Pago", .width = 140},
                        {.field = "Tarifa", .title = "Tarifa", .width = 130},
                        {.field = "Alta", .title = "Alta", .width = 100, .format = "dd/MM/yyyy"}});
  gTerceros.setKeyField("Id");
  tActiva.onTimer([this] { tActivaTimer(); });
  botonNuevo.onClick([this] { botonNuevoClick(); });
  botonEditar.onClick([this] { botonEditarClick(); });
  gTerceros.onDoubleClick([this] { botonEditarClick(); });
  botonEliminar.onClick([this] { botonEliminarClick(); });
  // Printing and the spreadsheet exchange come with their own screens.
  botonBuscar.onClick([this] { botonBuscarClick(); });
  bImprimir.onClick([this] {
    printing::imprimirListado(
        *this, {.plantilla = "Listado de terceros", .titulo = "Listado de terceros", .variables = {{"Rol", rol_}}});
  });
  bImportar.onClick([this] { common::pendingOption(*this); });
  bExportar.onClick([this] { bExportarClick(); });
  bActualizar.onClick([this] { actualizar(); });
  botonSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { botonNuevoClick(); });
  onKey(ui::Key::Delete, [this] { botonEliminarClick(); });
  onKey(ui::Key::Home, [this] { botonBuscarClick(); });
  // Showing the form only fills the screen and starts no load. Loading begins through abrir, or
  // through bActualizar.
  onShow([this] { common::fillBelowTopBar(*this); });
}

void TListadoTercerosForm::layout() {
  // The title label sits above the toolbar, which is placed 40 pixels down to clear it.
  kTitulo.setBounds(8, 8, 400, 28);
  kTitulo.setBold(true);
  // Below the title.
  common::placeToolbar({&botonNuevo, &botonEditar, &botonBuscar, &botonEliminar, &botonSalir}, 40);
  // The grid and the tools panel start 8 pixels below the bottom of that toolbar.
  const int top = 40 + common::kToolbarHeight + 8;
  gTerceros.setBounds(8, top, 1000, 540);
  pHerramientas.setBounds(1016, top, 200, 260);
  common::placeSidePanel({&bImprimir, &bInformes, &bActualizar, &bImportar, &bExportar}, 28);
}

void TListadoTercerosForm::abrir(std::string rol) {
  // The search is cleared so that a search made under one role is not reused when the list opens
  // for another.
  filtro_.reset();
  rol_ = std::move(rol);
  kTitulo.setCaption("Administración de " + masterdata::rolePlural(rol_));
  show();
  // The timer is started after show(), so the load runs 250 ms later, once the form is on screen.
  tActiva.setEnabled(true);
}

void TListadoTercerosForm::tActivaTimer() {
  tActiva.setEnabled(false);
  actualizar();
}

void TListadoTercerosForm::actualizar() {
  auto& ctx = common::context(session());
  // A search reads its rows from the company connection. Without one, the rows come from the
  // role's listing through the session context.
  gTerceros.setSource(common::gridTable(filtro_ ? common::searchRows(*ctx.company(), *filtro_)
                                                : masterdata::thirdPartiesFor(ctx, rol_)),
                      ui::Keep::Position);
}

void TListadoTercerosForm::botonBuscarClick() {
  session().form<TSearchForm>().abrir(rol_, "Buscar un " + masterdata::roleInText(rol_),
                                      [this](const std::optional<common::SearchFilter>& filtro) {
                                        // A nullopt from the dialog clears the search, and the
                                        // role's full listing returns.
                                        filtro_ = filtro;
                                        actualizar();
                                        // The whole result is in the grid, so its row count tells
                                        // the dialog whether anything was found.
                                        return gTerceros.rowCount() > 0;
                                      });
}

void TListadoTercerosForm::bExportarClick() {
  // Without a search, the export uses the role's listing query, order included.
  const common::SearchFilter listado = filtro_ ? *filtro_ : masterdata::thirdPartiesListing(rol_);
  std::string plural = rol_ + "ES";
  // Each character is cast to unsigned char before std::toupper, which is undefined for negative
  // char values. For "Proveedor", plural becomes "PROVEEDORES" and the file suffix becomes
  // "-Proveedores.xls".
  std::transform(plural.begin(), plural.end(), plural.begin(), [](unsigned char c) { return std::toupper(c); });
  printing::ofrecerExportacion(*this, {.sufijo = "-" + rol_ + "es.xls",
                                       .accion = "EXPORTA " + plural + " A EXCEL",
                                       .modulo = plural,
                                       .sql = listado.sql,
                                       .params = listado.params,
                                       .orden = listado.order,
                                       .grilla = &gTerceros});
}

void TListadoTercerosForm::botonNuevoClick() {
  // The editor receives the origin "Listado" and the current role.
  session().form<TFormularioTercerosForm>().abrir(TFormularioTercerosForm::Modo::Creando, "Listado", rol_);
}

void TListadoTercerosForm::botonEditarClick() {
  // Only the role "Proveedor" uses the supplier permissions; any other role uses the customer
  // ones.
  int permiso = rol_ == "Proveedor" ? perm::EditarProveedores : perm::EditarClientes;
  if (gTerceros.row() < 0 || !common::permitted(*this, permiso)) return;
  // The editor finds the record by its NumeroIdentificacion text, not by Id.
  session().form<TFormularioTercerosForm>().abrir(TFormularioTercerosForm::Modo::Editando, "Listado", rol_,
                                                  gTerceros.text("NumeroIdentificacion"));
}

void TListadoTercerosForm::botonEliminarClick() {
  int permiso = rol_ == "Proveedor" ? perm::EliminarProveedores : perm::EliminarClientes;
  if (gTerceros.row() < 0 || !common::permitted(*this, permiso)) return;
  // The Id is read before the confirmation. std::get throws if the grid holds Id as another type.
  auto id = std::get<std::int64_t>(gTerceros.value("Id"));
  std::string categoria = gTerceros.text("Categoria");
  ui::confirm(*this,
              "Desea eliminar el " + categoria + " " + gTerceros.text("Nombre") +
                  "?, esto eliminará de forma definitiva los datos de este " + categoria + " y será irreversible.",
              [this, id] {
                // The callback captures this, not rol_, so the role is read when the user
                // confirms.
                masterdata::deleteThirdParty(common::context(session()), id, rol_);
                actualizar();
              });
}
