// treasury/TFormularioBancosForm.h — the bank account editor: company, branch, kind, number,
// bank and ledger account; the balance according to the account's movements is shown, never
// typed. A number another account holds is refused.
#pragma once
#include <cstdint>
#include <string>

#include "common/field_labels.h"
#include "ui/ui.h"

class TFormularioBancosForm : public ui::Form {
 public:
  explicit TFormularioBancosForm(ui::Session& session);
  // id 0 starts a new account of the current company and branch; titulo heads the window.
  void abrir(std::int64_t id, const std::string& titulo);

  ui::Label kTitulo{*this, "kTitulo"};
  ui::Combo cEmpresa{*this, "cEmpresa"};
  ui::Combo cSucursal{*this, "cSucursal"};
  ui::Combo cTipoCuenta{*this, "cTipoCuenta"};
  ui::Edit eNumero{*this, "eNumero"};
  ui::Combo cBanco{*this, "cBanco", ui::Combo::Editable};
  ui::Edit eCuentaContable{*this, "eCuentaContable"};
  ui::Button bPuc{*this, "bPuc", "..."};
  ui::Edit eSaldo{*this, "eSaldo"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar"};
  ui::Button bMovimientos{*this, "bMovimientos", "Ver movimientos"};

 private:
  void cargar(std::int64_t id);
  void eNumeroExit();
  enum class Aviso { Mostrar, SiNoSeMostro };
  bool numeroLibre(Aviso aviso);
  void bGuardarClick();
  bool completo() const;
  void guardar();
  void bMovimientosClick();
  void layout();

  std::int64_t id_ = 0;
  std::string avisado_;  // the value whose refusal was last shown on leaving its box
  // The account's text when it was opened: its stored movements are listed under it.
  std::string cuenta_, banco_, numero_;
  common::FieldLabels etiquetas_{190};
};
