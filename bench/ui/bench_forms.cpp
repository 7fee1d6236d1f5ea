/*
 * Builds the two benchmark forms and the session start functions that open them. On the main form,
 * a click on bAccion and an exit from eBusqueda both run touch, which bumps count and rewrites
 * three controls. The list form defines its grid columns and fills the grid with 20 generated rows
 * when tCargar fires. listRows builds those in-memory rows, and the grid benchmark also calls it
 * directly to build large tables.
 */
#include "bench_forms.h"

#include <fmt/format.h>

namespace bench {

TBenchMainForm::TBenchMainForm(ui::Session& session) : ui::Form(session) {
  setMainWindow();
  for (ui::Label* l : {&kVentas, &kCompras, &kInventario, &kProductos, &kTesoreria, &kEmpresas, &kUsuarios, &kMas})
    l->setHoverColor("#dce6f5");
  kContabilidad.hide();
  iSoporte.setUrl("/StartImages/Logo%20Color.png");
  iCerrarSesion.setHint("Cerrar sesión de usuario");
  iBanner.setUrl("/StartImages/Banner%20Menu.png");
  bAccion.onClick([this] { touch(); });
  eBusqueda.onExit([this] { touch(); });
  // The handler turns its own timer off on the first tick.
  tInformaFecha.onTimer([this] { tInformaFecha.setEnabled(false); });
}

// Three controls change on every event, as a typical handler does.
void TBenchMainForm::touch() {
  // Event 1 shows "Evento 1" in red, event 2 shows "Evento 2" with an empty colour, and they keep
  // alternating.
  ++count;
  kInfoFecha.setCaption(fmt::format("Evento {}", count));
  kInfoUsuario.setCaption(eBusqueda.text());
  kInfoEmpresa.setFontColor(count % 2 ? "#c00000" : "");
}

TBenchListForm::TBenchListForm(ui::Session& session) : ui::Form(session) {
  setCaption("Listado de productos");
  setBounds(0, 72, 1200, 600);
  for (ui::Image* i : {&iNuevo, &iEditar, &iBuscar, &iEliminar, &iImprimir, &iExportar, &iSalir})
    i->setHint("Acción");
  gListado.setColumns({{.field = "Codigo", .title = "Código", .width = 90},
                       {.field = "Nombre", .title = "Nombre", .width = 260},
                       {.field = "Precio", .title = "Precio", .align = ui::Align::Right, .format = "$#,##0.00"},
                       {.field = "Fecha", .title = "Fecha", .format = "dd/MM/yyyy"}});
  gListado.setKeyField("Codigo");
  tCargar.onTimer([this] {
    tCargar.setEnabled(false);
    gListado.setSource(listRows(20));
    kRegistros.setCaption("Registros: 20");
  });
}

void startMain(ui::Session& session) { session.form<TBenchMainForm>().show(); }

void startMainAndList(ui::Session& session) {
  startMain(session);
  session.form<TBenchListForm>().show();
}

std::shared_ptr<ui::Table> listRows(std::size_t count) {
  std::vector<ui::Row> rows;
  rows.reserve(count);
  // Names use (i × 7919) mod count, so they do not follow Codigo: with count 20, Codigo 2 is
  // "Producto 000019". Prices repeat every 9973 rows, and Codigo 5 costs 5.0.
  for (std::size_t i = 0; i < count; ++i)
    rows.push_back({static_cast<std::int64_t>(i + 1), fmt::format("Producto {:06}", (i * 7919) % count),
                    static_cast<double>(i % 9973) * 1.25, std::string("2024-03-01")});
  return std::make_shared<ui::Table>(std::vector<std::string>{"Codigo", "Nombre", "Precio", "Fecha"},
                                     std::move(rows));
}

}  // namespace bench
