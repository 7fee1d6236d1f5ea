// treasury/bank_pending_form.h — the window of the cheques or deposits still to verify, shared
// by both: state and remarks are changed in the grid and written by "Guardar datos". Opened
// by anything but the menu, a window with nothing pending never appears.
//
//   session().form<TChequesPendientesForm>().abrir("Menu");
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/search_targets.h"
#include "treasury/bank_pending.h"
#include "ui/ui.h"

class PendingInstrumentsForm : public ui::Form {
 public:
  // opener: "Menu", or who opens it by itself (the main window after login).
  void abrir(const std::string& opener);

  ui::Label kTitulo{*this, "kTitulo"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar datos"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Grid gListado{*this, "gListado"};

 protected:
  struct Apariencia {
    std::string caption, titulo;
    std::vector<ui::Column> columnas;  // Estado first, then the rest; Estado and Observaciones editable
    int izquierda, arriba;             // where it opens, from the main window's corner
  };
  PendingInstrumentsForm(ui::Session& session, const treasury::PendingKind& kind, Apariencia apariencia);

 private:
  void cargar();
  bool gListadoCellEdit(const ui::CellEdit& edit);
  void bGuardarClick();
  void bBuscarClick();
  void layout();

  const treasury::PendingKind& kind_;
  Apariencia apariencia_;
  std::shared_ptr<ui::Table> tabla_;
  std::optional<common::SearchFilter> filtro_;
  // Edits not written yet, by row Id; kept across reloads until saved.
  std::map<std::int64_t, std::map<std::string, std::string>> cambios_;
};
