// masterdata/TFotoCaptureForm.h — a photo of a product taken with the browser's camera and
// stored with its other photos.
//
//   session.form<TFotoCaptureForm>().abrir(plu);   // the product editor, for a saved product
#pragma once
#include <string>

#include "ui/ui.h"

class TFotoCaptureForm : public ui::Form {
 public:
  explicit TFotoCaptureForm(ui::Session& session);
  void abrir(std::string plu);

  ui::HtmlFrame hCamara{*this, "hCamara"};

 private:
  void saveimg(const ui::Params& params);

  std::string plu_;
};
