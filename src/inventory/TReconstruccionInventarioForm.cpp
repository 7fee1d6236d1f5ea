/*
 * A screen that recomputes stored inventory quantities for a product code and group. The
 * constructor places the controls, wires the code box check and the timers, and the show handler
 * starts tCargar, whose single tick fills the group list. A click on Reconstruir only shows the
 * waiting text and starts tReconstruir; that timer's tick runs the rebuild. A guard object puts
 * the screen back in its ready state on every way out of the tick, whether by return or by
 * exception.
 */
#include "inventory/TReconstruccionInventarioForm.h"

#include "common/screen_area.h"
#include "common/session_context.h"
#include "inventory/kardex_filters.h"
#include "inventory/kardex_progress.h"
#include "inventory/reconstruction.h"
#include "masterdata/TConsultaProductosForm.h"

TReconstruccionInventarioForm::TReconstruccionInventarioForm(ui::Session& session) : ui::Form(session) {
  setCaption("Reconstrucción de inventario");
  layout();
  inventory::kardex::wireCodeBox(*this, editCodigo);
  tCargar.onTimer([this] { tCargarTimer(); });
  tReconstruir.onTimer([this] { tReconstruirTimer(); });
  bProducto.onClick([this] { bProductoClick(); });
  // F3 opens the same product search as the "..." button.
  onKey(ui::Key::F3, [this] { bProductoClick(); });
  bReconstruir.onClick([this] { bReconstruirClick(); });
  bSalir.onClick([this] { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
  // The group list is loaded on the first tCargar tick, 250 ms after the form is shown, not during
  // construction.
  onShow([this] {
    common::fillBelowTopBar(*this);
    tCargar.setEnabled(true);
  });
}

void TReconstruccionInventarioForm::layout() {
  int top = 8;
  // The four description lines are 24 px apart, at tops 8, 32, 56 and 80, so the last one ends at
  // 102, above the code row at 112.
  for (ui::Label* l : {&label1, &label2, &label3, &label4}) {
    l->setBounds(8, top, 520, 22);
    top += 24;
  }
  labelCodigo.setBounds(8, 116, 60, 24);
  editCodigo.setBounds(70, 112, 140, 28);
  bProducto.setBounds(214, 112, 32, 28);
  labelGrupo.setBounds(256, 116, 50, 24);
  comboGrupo.setBounds(308, 112, 220, 28);
  bReconstruir.setBounds(8, 152, 200, 30);
  bSalir.setBounds(216, 152, 220, 30);
  labelProgreso.setBounds(8, 192, 700, 48);
}

void TReconstruccionInventarioForm::tCargarTimer() {
  // The timer is disabled first, so the groups are loaded once per show.
  tCargar.setEnabled(false);
  inventory::kardex::fillGroups(*common::context(session()).company(), comboGrupo);
}

void TReconstruccionInventarioForm::bProductoClick() {
  session().form<TConsultaProductosForm>().abrir("Reconstrucción", TConsultaProductosForm::Precio::Costo,
                                                 [this](const std::string& plu, const std::string&) {
                                                   editCodigo.setText(plu);
                                                   editCodigo.focus();
                                                 });
}

void TReconstruccionInventarioForm::bReconstruirClick() {
  labelProgreso.setCaption(std::string(inventory::kardex::kConsultando));
  // The button stays disabled until the guard in tReconstruirTimer enables it again, so a second
  // click cannot queue another run.
  bReconstruir.setEnabled(false);
  tReconstruir.setEnabled(true);
}

void TReconstruccionInventarioForm::tReconstruirTimer() {
  // The timer is one-shot per click: it is switched off before the slow work starts.
  tReconstruir.setEnabled(false);
  // Ready for the next run even when this one fails.
  struct Reset {
    TReconstruccionInventarioForm& f;
    ~Reset() {
      f.labelProgreso.setCaption("");
      f.bReconstruir.setEnabled(true);
    }
  } reset{*this};
  auto& ctx = common::context(session());
  auto scope = inventory::reconstructionScope(ctx, {editCodigo.text(), comboGrupo.text()});
  db::Lease c = ctx.company();
  // Busy means another reconstruction holds this database, as the message says; nothing is
  // confirmed in that case.
  if (inventory::reconstruct(*c, scope) == inventory::Reconstruction::Busy)
    return ui::error(*this, "Otra reconstrucción de inventario se está ejecutando en esta base de datos. Intente "
                            "de nuevo cuando termine.");
  ui::message(*this, "CONFIRMACIÓN: Reconstrucción de inventarios ejecutada exitosamente");
}
