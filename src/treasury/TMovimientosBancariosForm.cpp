/*
 * A modal window that lists one bank account's movements in a read-only grid and exports them to a
 * spreadsheet. abrir stores the account text, sets the captions, empties the grid and arms the
 * timer before showing the window. The timer's first tick disarms it and only then builds the
 * query source, so the window is on screen before any row is read. The grid and the export both
 * run treasury::kMovimientos with movementParams(cuenta_) in the same date, time and Id order, so
 * a file holds the rows the grid listed for that account.
 */
#include "treasury/TMovimientosBancariosForm.h"

#include <memory>

#include "common/query_source.h"
#include "common/session_context.h"
#include "common/toolbar.h"
#include "printing/listing_export.h"
#include "treasury/bank_movements.h"

TMovimientosBancariosForm::TMovimientosBancariosForm(ui::Session& session) : ui::Form(session) {
  setCaption("Movimientos bancarios");
  setModal(true);
  layout();
  gMovimientos.setColumns(
      {{.field = "Estado", .title = "Estado", .width = 90},
       {.field = "Banco", .title = "Banco", .width = 180},
       {.field = "Fecha", .title = "Fecha", .width = 90, .format = "dd/MM/yyyy"},
       {.field = "Hora", .title = "Hora", .width = 70},
       {.field = "Descripcion", .title = "Descripcion", .width = 240},
       {.field = "Valor", .title = "Valor", .width = 120, .align = ui::Align::Right, .format = "$#,##0.00"},
       {.field = "TipoDocumentoCruce", .title = "Doc.", .width = 50},
       {.field = "NumeroDocumentoCruce", .title = "No. ", .width = 70},
       {.field = "Empresa", .title = "Empresa", .width = 160},
       {.field = "Sucursal", .title = "Sucursal", .width = 120},
       {.field = "FormaPago", .title = "Medio", .width = 100},
       {.field = "Observaciones", .title = "Observaciones", .width = 220}});
  gMovimientos.setReadOnly(true);
  tActiva.onTimer([this] { tActivaTimer(); });
  bExportar.onClick([this] { bExportarClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TMovimientosBancariosForm::layout() {
  setBounds(-1, -1, 1100, 560);
  kTitulo.setBounds(8, common::kToolbarTop, 700, 24);
  kTitulo.setBold(true);
  common::placeToolbar({&bExportar, &bSalir}, common::kToolbarTop + 30);
  gMovimientos.setBounds(8, common::kToolbarBottom + 30, 1080, 440);
}

void TMovimientosBancariosForm::abrir(const std::string& cuenta, const std::string& titulo) {
  cuenta_ = cuenta;
  setCaption(titulo);
  kTitulo.setCaption(titulo);
  // Drops the previous account's rows, so they are not shown during the second before the timer
  // fires.
  gMovimientos.setSource(nullptr);
  // The timer is built disabled with a one-second interval, so the load starts about a second
  // after show().
  tActiva.setEnabled(true);
  show();
}

void TMovimientosBancariosForm::tActivaTimer() {
  // Disarmed first, so each abrir runs the query once instead of every second.
  tActiva.setEnabled(false);
  // Takes a callable rather than a lease, so the company connection is got from the session
  // context when the source calls it.
  auto source = std::make_shared<common::QuerySource>([this] { return common::context(session()).company(); },
                                                      treasury::kMovimientos, "Id", treasury::movementParams(cuenta_));
  // Id comes last so that movements sharing a date and time still keep a fixed order.
  source->setOrder({{"Fecha"}, {"Hora"}, {"Id"}});
  gMovimientos.setSource(source);
}

void TMovimientosBancariosForm::bExportarClick() {
  // Uses cuenta_ as the last abrir left it. The query, parameters and order repeat the grid's.
  printing::ofrecerExportacion(*this, {.sufijo = "-Movimientos bancarios.xls",
                                       .accion = "EXPORTA MOVIMIENTOS BANCARIOS A EXCEL",
                                       .modulo = "BANCOS",
                                       .sql = treasury::kMovimientos,
                                       .params = treasury::movementParams(cuenta_),
                                       .orden = treasury::kOrdenMovimientos,
                                       .grilla = &gMovimientos});
}
