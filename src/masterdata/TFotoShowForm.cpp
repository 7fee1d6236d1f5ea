/*
 * Shows the first stored photo of a product, stretched. When there is none, or it cannot be set, a
 * logo image and the no-photo label are shown instead.
 */
#include "masterdata/TFotoShowForm.h"

#include "common/session_context.h"
#include "masterdata/product_photos.h"

TFotoShowForm::TFotoShowForm(ui::Session& session) : ui::Form(session) {
  setCaption("Foto de producto");
  setModal(true);
  iFoto.setBounds(8, 8, 380, 240);
  iFoto.setStretch(true);
  kSinFoto.setBounds(8, 256, 380, 24);
  onKey(ui::Key::Esc, [this] { close(); });
}

void TFotoShowForm::abrir(const std::string& plu) {
  auto& ctx = common::context(session());
  auto foto = masterdata::firstProductPhoto(*ctx.company(), plu);
  bool mostrada = foto && iFoto.setPicture(*foto);
  if (!mostrada) iFoto.setUrl("/StartImages/Logo Color.png");
  kSinFoto.setVisible(!mostrada);
  show();
}
