// treasury/TListadoBancosForm.h — "Listado de Bancos": the business's bank accounts, of the
// user's company and branch when the user is bound to them; opens the account editor, which
// shows the balance rebuilt from the account's movements.
//
//   treasury::abrirBancos(session);   // the menu's entry, behind its permission
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/search_targets.h"
#include "ui/ui.h"

class TListadoBancosForm : public ui::Form {
 public:
  explicit TListadoBancosForm(ui::Session& session);
  // Reads the list again, keeping the current row and the search.
  void cargar();

  ui::Label kTitulo{*this, "kTitulo", "Administración de Bancos"};
  ui::Button bNuevo{*this, "bNuevo", "Crear nuevo registro"};
  ui::Button bEditar{*this, "bEditar", "Editar registro seleccionado"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar"};
  ui::Button bEliminar{*this, "bEliminar", "Eliminar registro seleccionado"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  ui::Grid gBancos{*this, "gBancos"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(1000)};

 private:
  void tActivaTimer();
  void bNuevoClick();
  void bEditarClick();
  void bBuscarClick();
  void bEliminarClick();
  void eliminar(std::int64_t id, const std::string& numero, const std::string& banco);
  void layout();

  // Set by the search dialog; nullopt lists every account the user sees.
  std::optional<common::SearchFilter> filtro_;
};

namespace treasury {
void abrirBancos(ui::Session& session);
}  // namespace treasury
