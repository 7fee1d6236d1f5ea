// masterdata/TComponentesFormularioForm.h — "Editar componente": one component row of a
// composite product, its code typed or picked in the product lookup.
//
//   session.form<TComponentesFormularioForm>().abrir({.padre = plu}, {}, alGuardar);   // new row
//   session.form<TComponentesFormularioForm>().abrir(row, nombre, alGuardar);          // edit row.id
#pragma once
#include <functional>
#include <string>

#include "common/field_labels.h"
#include "masterdata/components_scales.h"
#include "ui/ui.h"

class TComponentesFormularioForm : public ui::Form {
 public:
  // Receives the parent's cost once the row is saved; the editor has closed.
  using AlGuardar = std::function<void(double costo)>;

  explicit TComponentesFormularioForm(ui::Session& session);
  // row.id 0 creates a row of row.padre; otherwise edits it, showing its values and nombre.
  void abrir(const masterdata::Component& row, const std::string& nombre, AlGuardar alGuardar);

  ui::Label kTitulo{*this, "kTitulo"};
  ui::Edit eHijo{*this, "eHijo"};
  ui::Button bConsultar{*this, "bConsultar", "..."};
  ui::Edit eNombre{*this, "eNombre"};
  ui::Edit eCantidad{*this, "eCantidad"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar"};

 private:
  void eHijoExit();
  void bConsultarClick();
  void bGuardarClick();
  void layout();

  masterdata::Component row_;
  AlGuardar alGuardar_;
  common::FieldLabels etiquetas_{110};
};
