/*
 * Product catalogue list whose grid reads through a shared common::QuerySource, not a table held
 * in memory. Showing the form clears any search and starts tActiva. Its handler rebuilds the
 * columns, including one per warehouse, and then calls actualizar. actualizar replaces the source
 * with the search's SQL or the default listing. When that source is not yet counted, it starts
 * tContar, which refreshes the source and reloads the grid. The search dialog, the export and the
 * delete callback all go through filtro_ and actualizar, so the list, its export and its refreshes
 * use the same query.
 */
#include "masterdata/TListadoProductosForm.h"

#include "common/TSearchForm.h"
#include "common/guard.h"
#include "common/pending_option.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "masterdata/TFormularioProductosForm.h"
#include "masterdata/products.h"
#include "printing/listing_export.h"
#include "printing/print_procedure.h"

namespace {
// This default query is used when filtro_ is empty. Both actualizar and the export use it, so
// without a search they cover the same rows.
constexpr const char* kListado = "SELECT * FROM productos WHERE Id > 0";
}  // namespace

TListadoProductosForm::TListadoProductosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Administración de productos y servicios");
  layout();
  gProductos.setKeyField("Id");
  tActiva.onTimer([this] { tActivaTimer(); });
  tContar.onTimer([this] {
    // Turned off first, so each actualizar that enables it leads to one refresh.
    tContar.setEnabled(false);
    fuente_->refresh();
    // The grid reloads after the source refreshes so it shows what the refresh read.
    // Keep::Position holds the current row.
    gProductos.reload(ui::Keep::Position);
  });
  botonNuevo.onClick([this] { botonNuevoClick(); });
  botonEditar.onClick([this] { botonEditarClick(); });
  gProductos.onDoubleClick([this] { botonEditarClick(); });
  botonEliminar.onClick([this] { botonEliminarClick(); });
  botonBuscar.onClick([this] { botonBuscarClick(); });
  botonSalir.onClick([this] { close(); });
  bActualizar.onClick([this] { actualizar(); });
  bImprimir.onClick([this] {
    printing::imprimirListado(*this, {.plantilla = "Listado de productos", .titulo = "Listado de productos"});
  });
  bExportar.onClick([this] { bExportarClick(); });
  bImportar.onClick([this] {
    // Import is offered only after the ImportarProductos permission is granted.
    if (common::permitted(*this, perm::ImportarProductos)) common::pendingOption(*this);
  });
  bInformes.onClick([this] { common::permitted(*this, perm::VerInformesProductos); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { botonNuevoClick(); });
  onKey(ui::Key::Delete, [this] { botonEliminarClick(); });
  onKey(ui::Key::Home, [this] { botonBuscarClick(); });
  // Opened from the menu, the list starts without a search.
  onShow([this] {
    filtro_.reset();
    common::fillBelowTopBar(*this);
    tActiva.setEnabled(true);
  });
}

void TListadoProductosForm::layout() {
  common::placeToolbar({&botonNuevo, &botonEditar, &botonBuscar, &botonEliminar, &botonSalir});
  gProductos.setBounds(8, common::kToolbarBottom, 1000, 560);
  gbHerramientas.setBounds(1016, common::kToolbarBottom, 200, 260);
  common::placeSidePanel({&bImprimir, &bInformes, &bActualizar, &bImportar, &bExportar}, 24);
}

void TListadoProductosForm::tActivaTimer() {
  tActiva.setEnabled(false);
  // The columns are rebuilt on every showing, before the rows load. The warehouse columns come
  // from the current company, so warehouses added since the last showing appear.
  columnas();
  actualizar();
}

void TListadoProductosForm::columnas() {
  auto& ctx = common::context(session());
  std::vector<ui::Column> columns = {
      {.field = "Plu", .title = "Código Plu", .width = 90},
      {.field = "Referencia", .title = "Referencia", .width = 100},
      {.field = "CodigoBarras", .title = "EAN 13", .width = 120},
      {.field = "Nombre", .title = "Nombre", .width = 260},
      {.field = "Costo", .title = "Precio Costo", .width = 110, .align = ui::Align::Right, .format = "$#,##0.00",
       .visible = perm::allowed(ctx.vPermisos, perm::EditarProductos)},
      {.field = "PrecioPublico", .title = "Precio Venta", .width = 110, .align = ui::Align::Right,
       .format = "$#,##0.00"},
      {.field = "Marca", .title = "Marca", .width = 110},
      {.field = "Fabricante", .title = "Fabricante", .width = 110},
      {.field = "Grupo", .title = "Grupo", .width = 110},
      {.field = "Stock", .title = "Stock Total", .width = 100, .align = ui::Align::Right, .format = "#,##0.00"}};
  // Each name returned for the company's warehouses becomes both the field read from the row and
  // the column header. Every such column is right-aligned with two decimals.
  for (const std::string& bodega : masterdata::warehouseColumns(*ctx.company()))
    columns.push_back({.field = bodega, .title = bodega, .width = 150, .align = ui::Align::Right, .format = "#,##0.00"});
  gProductos.setColumns(std::move(columns));
}

void TListadoProductosForm::actualizar() {
  // The source gets a function that returns a company lease, instead of a lease opened here.
  auto connect = [this] { return common::context(session()).company(); };
  using Source = common::QuerySource;
  // A search replaces the default SQL and its parameters. Both forms use Id as the key and ask the
  // source to count later.
  if (filtro_)
    fuente_ = std::make_shared<Source>(connect, filtro_->sql, "Id", filtro_->params, Source::Count::Later);
  else
    fuente_ = std::make_shared<Source>(connect, kListado, "Id", Source::Params{}, Source::Count::Later);
  gProductos.setSource(fuente_, ui::Keep::Position);
  // tContar runs only when the new source reports that it is not yet counted; otherwise the timer
  // stays off.
  tContar.setEnabled(!fuente_->counted());
}

void TListadoProductosForm::bExportarClick() {
  printing::ofrecerExportacion(*this, {.sufijo = "-Productos.xls",
                                       .accion = "EXPORTA PRODUCTOS A EXCEL",
                                       .modulo = "PRODUCTOS",
                                       .sql = filtro_ ? filtro_->sql : kListado,
                                       .params = filtro_ ? filtro_->params : common::QuerySource::Params{},
                                       .orden = filtro_ ? filtro_->order : "Id",
                                       .grilla = &gProductos});
}

void TListadoProductosForm::botonNuevoClick() {
  if (!common::permitted(*this, perm::VerCrearProductos)) return;
  // Creating passes an empty code. Opener::Listado tells the editor it was opened from this list.
  session().form<TFormularioProductosForm>().abrir(TFormularioProductosForm::Modo::Creando, {},
                                                   TFormularioProductosForm::Opener::Listado);
}

void TListadoProductosForm::botonEditarClick() {
  if (gProductos.row() < 0 || !common::permitted(*this, perm::EditarProductos)) return;
  // The editor is opened by the Plu text of the selected row, not by its Id.
  session().form<TFormularioProductosForm>().abrir(TFormularioProductosForm::Modo::Editando, gProductos.text("Plu"),
                                                   TFormularioProductosForm::Opener::Listado);
}

void TListadoProductosForm::botonEliminarClick() {
  if (gProductos.row() < 0 || !common::permitted(*this, perm::EliminarProductos)) return;
  // std::get throws std::bad_variant_access if the grid's Id value is not held as an int64_t. The
  // Id is taken before the confirmation, so the row selected at click time is deleted.
  std::int64_t id = std::get<std::int64_t>(gProductos.value("Id"));
  ui::confirm(*this,
              "Desea eliminar el producto " + gProductos.text("Nombre") +
                  "?, esto eliminará de forma definitiva los datos de este producto y será irreversible.",
              [this, id] {
                masterdata::deleteProduct(common::context(session()), id);
                actualizar();
              });
}

void TListadoProductosForm::botonBuscarClick() {
  session().form<TSearchForm>().abrir("Productos", "Buscar un producto",
                                      [this](const std::optional<common::SearchFilter>& filtro) {
                                        // A nullopt from the dialog clears the search, and the
                                        // list goes back to kListado.
                                        filtro_ = filtro;
                                        actualizar();
                                        // The callback reports whether the new source has any row,
                                        // read from its size.
                                        return fuente_->size() > 0;
                                      });
}
