#include "masterdata/TListadoProductosForm.h"

#include "common/guard.h"
#include "common/pending_option.h"
#include "common/permissions.h"
#include "common/screen_area.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "masterdata/TFormularioProductosForm.h"
#include "masterdata/products.h"

namespace {
constexpr const char* kListado = "SELECT * FROM productos WHERE Id > 0";
constexpr const char* kBusqueda =
    "SELECT * FROM productos WHERE Id > 0 AND (Plu LIKE :Texto OR Nombre LIKE :Texto OR CodigoBarras LIKE :Texto "
    "OR Referencia LIKE :Texto OR Marca LIKE :Texto OR Grupo LIKE :Texto)";
}  // namespace

TListadoProductosForm::TListadoProductosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Administración de productos y servicios");
  layout();
  gProductos.setKeyField("Id");
  eBuscar.setPlaceholder("Buscar un producto");
  tActiva.onTimer([this] { tActivaTimer(); });
  tContar.onTimer([this] {
    tContar.setEnabled(false);
    fuente_->refresh();
    gProductos.reload(ui::Keep::Position);
  });
  botonNuevo.onClick([this] { botonNuevoClick(); });
  botonEditar.onClick([this] { botonEditarClick(); });
  gProductos.onDoubleClick([this] { botonEditarClick(); });
  botonEliminar.onClick([this] { botonEliminarClick(); });
  botonBuscar.onClick([this] { botonBuscarClick(); });
  eBuscar.onKey(ui::Key::Enter, [this] { eBuscarEnter(); });
  botonSalir.onClick([this] { close(); });
  bActualizar.onClick([this] { actualizar(); });
  bImprimir.onClick([this] { common::pendingOption(*this); });
  bExportar.onClick([this] { common::pendingOption(*this); });
  bImportar.onClick([this] {
    if (common::permitted(*this, perm::ImportarProductos)) common::pendingOption(*this);
  });
  bInformes.onClick([this] { common::permitted(*this, perm::VerInformesProductos); });
  onKey(ui::Key::Esc, [this] { close(); });
  onKey(ui::Key::Insert, [this] { botonNuevoClick(); });
  onKey(ui::Key::Delete, [this] { botonEliminarClick(); });
  onKey(ui::Key::Home, [this] { botonBuscarClick(); });
  onShow([this] {
    common::fillBelowTopBar(*this);
    tActiva.setEnabled(true);
  });
}

void TListadoProductosForm::layout() {
  int left = common::placeToolbar({&botonNuevo, &botonEditar, &botonBuscar, &botonEliminar, &botonSalir});
  eBuscar.setBounds(left + 8, 20, 260, 28);
  eBuscar.hide();
  gProductos.setBounds(8, common::kToolbarBottom, 1000, 560);
  gbHerramientas.setBounds(1016, common::kToolbarBottom, 200, 260);
  common::placeSidePanel({&bImprimir, &bInformes, &bActualizar, &bImportar, &bExportar}, 24);
}

void TListadoProductosForm::tActivaTimer() {
  tActiva.setEnabled(false);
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
  for (const std::string& bodega : masterdata::warehouseColumns(*ctx.company()))
    columns.push_back({.field = bodega, .title = bodega, .width = 150, .align = ui::Align::Right, .format = "#,##0.00"});
  gProductos.setColumns(std::move(columns));
}

void TListadoProductosForm::actualizar() {
  auto connect = [this] { return common::context(session()).company(); };
  using Source = common::QuerySource;
  if (eBuscar.text().empty())
    fuente_ = std::make_shared<Source>(connect, kListado, "Id", Source::Params{}, Source::Count::Later);
  else
    fuente_ = std::make_shared<Source>(connect, kBusqueda, "Id", Source::Params{{"Texto", "%" + eBuscar.text() + "%"}},
                                       Source::Count::Later);
  gProductos.setSource(fuente_, ui::Keep::Position);
  tContar.setEnabled(!fuente_->counted());
}

void TListadoProductosForm::botonNuevoClick() {
  if (!common::permitted(*this, perm::VerCrearProductos)) return;
  session().form<TFormularioProductosForm>().abrir(TFormularioProductosForm::Modo::Creando, {},
                                                   TFormularioProductosForm::Opener::Listado);
}

void TListadoProductosForm::botonEditarClick() {
  if (gProductos.row() < 0 || !common::permitted(*this, perm::EditarProductos)) return;
  session().form<TFormularioProductosForm>().abrir(TFormularioProductosForm::Modo::Editando, gProductos.text("Plu"),
                                                   TFormularioProductosForm::Opener::Listado);
}

void TListadoProductosForm::botonEliminarClick() {
  if (gProductos.row() < 0 || !common::permitted(*this, perm::EliminarProductos)) return;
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
  eBuscar.show();
  eBuscar.focus();
}

void TListadoProductosForm::eBuscarEnter() { actualizar(); }
