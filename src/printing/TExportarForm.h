// printing/TExportarForm.h — "Exportar listado a Excel": which spreadsheet format the listing
// is exported in. The choice is the button clicked, never a value from the browser.
//
//   session.form<TExportarForm>().abrir([this](printing::FormatoHoja f) { ... });
#pragma once
#include <functional>

#include "printing/listing_export.h"
#include "ui/ui.h"

class TExportarForm : public ui::Form {
 public:
  explicit TExportarForm(ui::Session& session);
  void abrir(std::function<void(printing::FormatoHoja)> alElegir);

  ui::Label kTexto{*this, "kTexto", "Elija el formato del archivo de Excel:"};
  ui::Button bXls{*this, "bXls", "Excel 97-2003 (.xls)"};
  ui::Button bXlsx{*this, "bXlsx", "Excel (.xlsx)"};
  ui::Button bCancelar{*this, "bCancelar", "Cancelar"};

 private:
  void elegir(printing::FormatoHoja formato);
  std::function<void(printing::FormatoHoja)> alElegir_;
};
