#include "documents/TFormaPagoDocumentosChequeForm.h"

#include "documents/TFormaPagoDocumentosChequeFormularioForm.h"

TFormaPagoDocumentosChequeForm::TFormaPagoDocumentosChequeForm(ui::Session& session)
    : InstrumentListForm(
          session, payments::kCheques, "Listado de Cheques", "Gestión de cheques",
          {{.field = "BancoCheque", .title = "Banco del cheque", .width = 160},
           {.field = "CuentaCheque", .title = "Cuenta del cheque", .width = 130},
           {.field = "NumeroCheque", .title = "Numero del cheque", .width = 130},
           {.field = "ValorCheque", .title = "Valor del cheque", .width = 130, .align = ui::Align::Right,
            .format = "$#,##0.00"},
           {.field = "FechaCheque", .title = "Fecha del cheque", .width = 110, .format = "dd/MM/yyyy"},
           {.field = "CuentaBanco", .title = "Banco - cuenta destino", .width = 190}}) {}

InstrumentEntryForm& TFormaPagoDocumentosChequeForm::entrada() {
  return session().form<TFormaPagoDocumentosChequeFormularioForm>();
}
