// treasury/TFormularioCentrosCostoForm.h — the cost-centre editor: code, name, company, branch,
// responsible user, class account and validity. A code another centre holds is refused.
#pragma once
#include <cstdint>
#include <string>

#include "common/field_labels.h"
#include "db/value.h"
#include "ui/ui.h"

class TFormularioCentrosCostoForm : public ui::Form {
 public:
  explicit TFormularioCentrosCostoForm(ui::Session& session);
  // id 0 starts a new centre of the current company and branch with codigo proposed.
  void abrir(std::int64_t id, const std::string& titulo, const std::string& codigo);

  ui::Label kTitulo{*this, "kTitulo"};
  ui::Edit eCodigo{*this, "eCodigo"};
  ui::Edit eNombre{*this, "eNombre"};
  ui::Combo cEmpresa{*this, "cEmpresa"};
  ui::Combo cSucursal{*this, "cSucursal"};
  ui::Combo cResponsable{*this, "cResponsable"};
  ui::Combo cClase{*this, "cClase"};
  ui::DateBox dInicio{*this, "dInicio"};
  ui::DateBox dFinal{*this, "dFinal"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar"};

 private:
  void cargar(std::int64_t id, const std::string& codigo);
  void eCodigoExit();
  enum class Aviso { Mostrar, SiNoSeMostro };
  bool codigoLibre(Aviso aviso);
  void bGuardarClick();
  bool completo() const;
  void guardar(const db::Value& inicio, const db::Value& final);
  void layout();

  std::int64_t id_ = 0;
  std::string avisado_;  // the value whose refusal was last shown on leaving its box
  common::FieldLabels etiquetas_{170};
};
