// masterdata/TComponentesFormularioForm.h — "Editar componente": one component row of a
// composite product, its code typed or picked in the product lookup.
//
//   session.form<TComponentesFormularioForm>().abrir(plu, 0, alGuardar);    // a new row of plu
//   session.form<TComponentesFormularioForm>().abrir(plu, id, alGuardar);   // edits row id
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "common/field_labels.h"
#include "ui/ui.h"

class TComponentesFormularioForm : public ui::Form {
 public:
  // Receives the parent's cost once the row is saved; the editor has closed.
  using AlGuardar = std::function<void(double costo)>;

  explicit TComponentesFormularioForm(ui::Session& session);
  // id 0 creates a row of the product padre; otherwise edits padre's row id as stored.
  void abrir(const std::string& padre, std::int64_t id, AlGuardar alGuardar);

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

  std::string padre_;
  std::int64_t id_ = 0;
  AlGuardar alGuardar_;
  common::FieldLabels etiquetas_{110};
};
