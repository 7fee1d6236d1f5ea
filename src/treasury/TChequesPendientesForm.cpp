/*
 * Configures the shared PendingInstrumentsForm for cheques. It passes the
 * treasury::kChequesPendientes source together with the window caption, the heading, the column
 * list and an .izquierda of 60 and .arriba of 200. Only Estado, with a drop-down, and
 * Observaciones, with a text editor, are given editors; every other column is listed without one.
 * The rule about when the window opens lives in the base form's abrir, which
 * abrirChequesPendientes reaches with the opener string.
 */
#include "treasury/TChequesPendientesForm.h"

// Date columns use dd/MM/yyyy, and the cheque value is right-aligned with $#,##0.00.
TChequesPendientesForm::TChequesPendientesForm(ui::Session& session)
    : PendingInstrumentsForm(
          session, treasury::kChequesPendientes,
          {.caption = "Cheques pendientes",
           .titulo = "Cheques pendientes por verificar",
           .columnas = {{.field = "Estado", .title = "Estado", .width = 100, .editor = ui::Editor::DropDown},
                        {.field = "FechaCheque", .title = "Fecha cheque", .width = 95, .format = "dd/MM/yyyy"},
                        {.field = "BancoCheque", .title = "Banco cheque", .width = 150},
                        {.field = "CuentaCheque", .title = "No. cuenta cheque", .width = 120},
                        {.field = "NumeroCheque", .title = "No. cheque", .width = 100},
                        {.field = "ValorCheque", .title = "Valor cheque", .width = 120, .align = ui::Align::Right,
                         .format = "$#,##0.00"},
                        {.field = "CuentaBanco", .title = "Banco - cuenta destino", .width = 180},
                        {.field = "Observaciones", .title = "Observaciones", .width = 220,
                         .editor = ui::Editor::Text},
                        {.field = "Empresa", .title = "Empresa", .width = 160},
                        {.field = "Sucursal", .title = "Sucursal", .width = 120},
                        {.field = "Fecha", .title = "Fecha", .width = 95, .format = "dd/MM/yyyy"},
                        {.field = "TipoDocumentoCruce", .title = "Tipo documento cruce", .width = 80},
                        {.field = "NumeroDocumentoCruce", .title = "No. documento cruce", .width = 90},
                        {.field = "Tipo", .title = "Tipo tranacción", .width = 100}},
           .izquierda = 60,
           .arriba = 200}) {}

namespace treasury {
// Forwards opener unchanged to the base form's abrir.
void abrirChequesPendientes(ui::Session& session, std::string opener) {
  session.form<TChequesPendientesForm>().abrir(opener);
}
}  // namespace treasury
