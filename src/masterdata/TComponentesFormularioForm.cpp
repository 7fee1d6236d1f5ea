/*
 * Edits one component row of a product. abrir loads the row (or blank fields for a new one) and
 * shows the form. Leaving the code field looks up the component's name, and F3 picks the component
 * from the product lookup instead. Saving checks the quantity and passes the row to saveComponent,
 * then closes the form and hands the parent's cost to the caller.
 */
#include "masterdata/TComponentesFormularioForm.h"

#include <optional>

#include "common/amount_box.h"
#include "common/session_context.h"
#include "masterdata/TConsultaProductosForm.h"
#include "masterdata/components_scales.h"

TComponentesFormularioForm::TComponentesFormularioForm(ui::Session& session) : ui::Form(session) {
  setCaption("Editar componente");
  setModal(true);
  layout();
  // The name is the component product's own, copied when the code is chosen.
  eNombre.setReadOnly(true);
  bConsultar.setHint("Consultar productos");
  bGuardar.setHint("Guardar datos actuales");
  eHijo.onExit([this] { eHijoExit(); });
  bConsultar.onClick([this] { bConsultarClick(); });
  bGuardar.onClick([this] { bGuardarClick(); });
  onKey(ui::Key::F3, [this] { bConsultarClick(); });
  onKey(ui::Key::F6, [this] { bGuardarClick(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TComponentesFormularioForm::layout() {
  setBounds(-1, -1, 560, 220);
  kTitulo.setBounds(8, 8, 500, 24);
  common::placeColumn({&eHijo, &eNombre, &eCantidad}, 8, 320, 40);
  etiquetas_.place({{&eHijo, "Código PLU:"}, {&eNombre, "Nombre:"}, {&eCantidad, "Cantidad:"}});
  bConsultar.setBounds(446, 40, 32, 28);
  bGuardar.setBounds(8, 150, 140, 34);
}

void TComponentesFormularioForm::abrir(const std::string& padre, std::int64_t id, AlGuardar alGuardar) {
  std::optional<db::Row> stored;
  // Id 0 reads nothing: the fields stay blank and saving creates a row.
  if (id != 0) {
    stored = common::context(session()).company()->query("SELECT * FROM componentes WHERE Id = :Id AND Padre = :Padre")
                 .bind("Id", id)
                 .bind("Padre", padre)
                 .optional();
    // The query also matches Padre, so an id belonging to another product counts as missing. In
    // that case the form is not shown, and padre_, id_ and alGuardar_ keep their earlier values.
    if (!stored) return ui::error(*this, "El componente ya no existe.");
  }
  padre_ = padre;
  id_ = id;
  alGuardar_ = std::move(alGuardar);
  kTitulo.setCaption(stored ? "Editar componente o derivación" : "Crear componente o derivación");
  eHijo.setText(stored ? stored->text("Hijo") : std::string());
  eNombre.setText(stored ? stored->text("Nombre") : std::string());
  eCantidad.setText(stored ? common::amountText(stored->number("Cantidad")) : std::string());
  show();
  eHijo.focus();
}

void TComponentesFormularioForm::eHijoExit() {
  // An empty code is left alone, so the user can tab past the field or press F3.
  if (eHijo.text().empty()) return;
  auto nombre = masterdata::productNameByPlu(*common::context(session()).company(), eHijo.text());
  // An unknown code clears the name, shows the error and puts the focus back on the code.
  eNombre.setText(nombre.value_or(""));
  if (nombre) return;
  ui::error(*this, masterdata::kUnknownPlu);
  eHijo.focus();
}

void TComponentesFormularioForm::bConsultarClick() {
  session().form<TConsultaProductosForm>().abrir(
      "Componentes", TConsultaProductosForm::Precio::Costo, [this](const std::string& plu, const std::string& nombre) {
        eHijo.setText(plu);
        eNombre.setText(nombre);
        eCantidad.focus();
      });
}

void TComponentesFormularioForm::bGuardarClick() {
  if (eHijo.text().empty() || eCantidad.text().empty()) return ui::error(*this, "Ingrese el código PLU y la cantidad");
  // Only a positive quantity is accepted. Otherwise the refusal text is shown and the focus goes
  // to the quantity.
  auto cantidad = masterdata::typedNumber(eCantidad.text(), masterdata::Sign::Positive);
  if (!cantidad.refusal.empty()) {
    ui::error(*this, cantidad.refusal);
    return eCantidad.focus();
  }
  auto saved = masterdata::saveComponent(
      common::context(session()), {.id = id_, .padre = padre_, .hijo = eHijo.text(), .cantidad = cantidad.value});
  if (!saved.refusal.empty()) {
    ui::error(*this, saved.refusal);
    return eHijo.focus();
  }
  ui::message(*this, "INFO: Datos guardatos exitosamente.");
  close();
  // The callback runs after close() and receives the parent's cost as returned by saveComponent.
  if (alGuardar_) alGuardar_(saved.costo);
}
