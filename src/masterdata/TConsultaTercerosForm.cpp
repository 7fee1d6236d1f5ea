/*
 * Lookup of third parties. When the form opens, the timer lists the first 100 rows with Id above
 * zero, ordered by name. A search replaces that list with every row whose category, identification
 * number and name, joined together, contain the typed text. Double-click or the bottom button
 * closes the form and hands the chosen row's identification number to the opener's callback.
 */
#include "masterdata/TConsultaTercerosForm.h"

#include "common/grid_table.h"
#include "common/like_pattern.h"
#include "common/session_context.h"

TConsultaTercerosForm::TConsultaTercerosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Consulta rápida de terceros (Personas, proveedores y clientes)");
  setModal(true);
  setBounds(-1, -1, 900, 520);
  editBuscar.setBounds(16, 12, 700, 28);
  botonBuscar.setBounds(726, 12, 158, 28);
  gTerceros.setBounds(16, 48, 868, 400);
  imagenSalir.setBounds(16, 460, 868, 36);
  gTerceros.setColumns({{.field = "Categoria", .title = "Categoria", .width = 90},
                        {.field = "NumeroIdentificacion", .title = "NumeroIdentificacion", .width = 130},
                        {.field = "Nombre", .title = "Nombre", .width = 220},
                        {.field = "Direccion", .title = "Direccion", .width = 170},
                        {.field = "Barrio", .title = "Barrio", .width = 110},
                        {.field = "Zona", .title = "Zona", .width = 90},
                        {.field = "Ciudad", .title = "Ciudad", .width = 170},
                        {.field = "TelefonoFijo", .title = "Teléfono Fijo", .width = 110},
                        {.field = "TelefonoMovil", .title = "Teléfono Móvil", .width = 110}});
  gTerceros.setKeyField("Id");
  tActiva.onTimer([this] { tActivaTimer(); });
  botonBuscar.onClick([this] { botonBuscarClick(); });
  editBuscar.onKey(ui::Key::Enter, [this] { botonBuscarClick(); });
  gTerceros.onDoubleClick([this] { elegir(); });
  imagenSalir.onClick([this] { elegir(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TConsultaTercerosForm::abrir(std::string opener, Eleccion alElegir) {
  opener_ = std::move(opener);
  alElegir_ = std::move(alElegir);
  editBuscar.clear();
  show();
  // The first list is loaded by the timer, after the form is shown.
  tActiva.setEnabled(true);
}

void TConsultaTercerosForm::tActivaTimer() {
  // The timer disables itself, so the first 100 rows are loaded once per abrir, and the focus then
  // goes to the search box.
  tActiva.setEnabled(false);
  gTerceros.setSource(common::gridTable(common::context(session())
                                            .company()
                                            ->query("SELECT * FROM terceros WHERE Id > 0 ORDER BY Nombre ASC LIMIT 100")
                                            .table()));
  editBuscar.focus();
}

void TConsultaTercerosForm::botonBuscarClick() {
  // The search has no row limit and no Id filter, unlike the first list, and sorts by name.
  gTerceros.setSource(common::gridTable(
      common::context(session())
          .company()
          ->query("SELECT * FROM terceros WHERE CONCAT(Categoria, NumeroIdentificacion, Nombre) LIKE :Variable "
                  "ORDER BY Nombre ASC")
          .bind("Variable", common::containsPattern(editBuscar.text()))
          .table()));
}

void TConsultaTercerosForm::elegir() {
  // With no row selected the number stays empty, so the form closes without calling the callback.
  std::string numero = gTerceros.row() >= 0 ? gTerceros.text("NumeroIdentificacion") : std::string();
  close();
  if (!numero.empty() && alElegir_) alElegir_(numero);
}
