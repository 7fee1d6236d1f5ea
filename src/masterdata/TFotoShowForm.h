// masterdata/TFotoShowForm.h — "Foto de producto": the first photo of a product, or a
// placeholder picture when it has none.
//
//   session.form<TFotoShowForm>().abrir(plu);
#pragma once
#include <string>

#include "ui/ui.h"

class TFotoShowForm : public ui::Form {
 public:
  explicit TFotoShowForm(ui::Session& session);
  void abrir(const std::string& plu);

  ui::Image iFoto{*this, "iFoto"};
  ui::Label kSinFoto{*this, "kSinFoto", "Este producto no tiene foto."};
};
