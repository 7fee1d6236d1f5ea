/*
 * Runs the modal list of cheques or deposits of one header, with buttons to add, edit and delete.
 * abrir clears the grid and starts a timer whose single tick loads the rows once the window is
 * shown. Each add or edit opens the entry window through entrada() with cargar as its callback, so
 * the list reloads after each save and after each delete.
 */
#include "documents/instrument_list_form.h"

#include <cmath>

#include "common/grid_table.h"
#include "common/session_context.h"
#include "common/toolbar.h"

namespace {

struct Shape {
  const char* caption;
  const char* titulo;
  std::vector<ui::Column> columns;
};

Shape shapeOf(const payments::Instrument& instrument) {
  constexpr const char* kMoneda = "$#,##0.00";
  // Cheques get bank columns and any other instrument the deposit columns; both lists key their
  // rows by Id.
  if (&instrument == &payments::kCheques)
    return {"Listado de Cheques",
            "Gestión de cheques",
            {{.field = "BancoCheque", .title = "Banco del cheque", .width = 160},
             {.field = "CuentaCheque", .title = "Cuenta del cheque", .width = 130},
             {.field = "NumeroCheque", .title = "Numero del cheque", .width = 130},
             {.field = "ValorCheque", .title = "Valor del cheque", .width = 130, .align = ui::Align::Right,
              .format = kMoneda},
             {.field = "FechaCheque", .title = "Fecha del cheque", .width = 110, .format = "dd/MM/yyyy"},
             {.field = "CuentaBanco", .title = "Banco - cuenta destino", .width = 190}}};
  return {"Listado de Consignaciones",
          "Gestión de consignaciones",
          {{.field = "NumeroConsignacion", .title = "Numero consignación", .width = 160},
           {.field = "ValorConsignacion", .title = "Valor consignación", .width = 150, .align = ui::Align::Right,
            .format = kMoneda},
           {.field = "FechaConsignacion", .title = "Fecha consignación", .width = 130, .format = "dd/MM/yyyy"},
           {.field = "CuentaBanco", .title = "Banco - cuenta destino", .width = 220}}};
}

}  // namespace

InstrumentListForm::InstrumentListForm(ui::Session& session, const payments::Instrument& instrument)
    : ui::Form(session), instrument_(instrument) {
  Shape shape = shapeOf(instrument);
  setCaption(shape.caption);
  setModal(true);
  setBounds(-1, -1, 900, 480);
  labelTitulo.setCaption(shape.titulo);
  labelTitulo.setBounds(8, common::kToolbarTop, 300, 24);
  labelTitulo.setBold(true);
  common::placeToolbar({&botonNuevo, &botonEditar, &botonEliminar, &botonSalir}, common::kToolbarTop + 30);
  gListado.setBounds(8, common::kToolbarBottom + 30, 880, 360);
  gListado.setColumns(std::move(shape.columns));
  gListado.setKeyField("Id");
  botonNuevo.setHint("Crear nuevo registro");
  botonEliminar.setHint("Eliminar registro seleccionado (Supr)");
  botonSalir.setHint("Salir de este módulo (Esc)");
  timerActiva.onTimer([this] {
    // The timer stops itself first, so it loads once for each abrir.
    timerActiva.setEnabled(false);
    cargar();
  });
  botonNuevo.onClick([this] { botonNuevoClick(); });
  botonEditar.onClick([this] { botonEditarClick(); });
  gListado.onDoubleClick([this] { botonEditarClick(); });
  botonEliminar.onClick([this] { botonEliminarClick(); });
  botonSalir.onClick([this] { close(); });
  onKey(ui::Key::Delete, [this] { botonEliminarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void InstrumentListForm::abrir(const payments::Apertura& apertura) {
  apertura_ = apertura;
  setCaption(instrument_.tituloDetalle + apertura_.ref.tipo + " No. " + std::to_string(apertura_.ref.numero));
  // The previous header's rows are cleared before show, so they never appear while the new ones
  // load.
  gListado.setSource(nullptr);
  show();
  timerActiva.setEnabled(true);
}

void InstrumentListForm::cargar() {
  auto rows = payments::listFor(*common::context(session()).company(), instrument_, apertura_.ref);
  // Keep::Position holds the grid's place when rows are reloaded after a save or a delete.
  gListado.setSource(common::gridTable(rows), ui::Keep::Position);
}

void InstrumentListForm::botonNuevoClick() {
  double total = payments::sumFor(*common::context(session()).company(), instrument_, apertura_.ref);
  // Refused when the rows already cover the payment form's amount in cents: with an amount of
  // 500.00 and rows totalling 500.00, no new row is offered.
  if (std::llround(total * 100) >= std::llround(apertura_.monto * 100)) return ui::error(*this, instrument_.cubre);
  entrada().abrir(apertura_, 0, [this] { cargar(); });
}

void InstrumentListForm::botonEditarClick() {
  // A row index below zero means nothing is selected, and the click does nothing.
  if (gListado.row() < 0) return;
  entrada().abrir(apertura_, std::get<std::int64_t>(gListado.value("Id")), [this] { cargar(); });
}

void InstrumentListForm::botonEliminarClick() {
  if (gListado.row() < 0) return;
  std::int64_t id = std::get<std::int64_t>(gListado.value("Id"));
  // The row is removed only after confirmation, and the id is captured now, so a later change of
  // selection does not change which row is removed.
  ui::confirm(*this, instrument_.pregunta, [this, id] { eliminar(id); });
}

void InstrumentListForm::eliminar(std::int64_t id) {
  // A row that is already gone is reported, and the list reloads either way to show what is
  // stored.
  if (!payments::remove(common::context(session()), instrument_, apertura_.ref, id))
    ui::error(*this, instrument_.noExiste);
  cargar();
}
