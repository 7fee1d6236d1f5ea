// common/TSearchForm.h — the search dialog of the listings: filters the rows of the listing
// that opened it by a typed text, through the listing's search target.
//
//   session().form<TSearchForm>().abrir("Usuarios", "Buscar un usuario",
//       [this](const std::optional<common::SearchFilter>& filtro) { return mostrar(filtro); });
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "common/search_targets.h"
#include "ui/ui.h"

class TSearchForm : public ui::Form {
 public:
  // Shows the listing's rows: the filtered ones, or its own unfiltered list for nullopt.
  // Returns whether the listing shows at least one row.
  using Aplicar = std::function<bool(const std::optional<common::SearchFilter>& filtro)>;

  explicit TSearchForm(ui::Session& session);
  // objetivo must be a search target (common::isSearchTarget); titulo is the window's caption.
  // Of scope only the document code is taken: the company and branch a bound user is kept to
  // always come from the session. The typed text stays while the same target opens the
  // dialog again.
  void abrir(std::string objetivo, std::string titulo, Aplicar aplicar, common::SearchScope scope = {});
  const std::string& objetivo() const { return objetivo_; }

  ui::Edit eBuscar{*this, "eBuscar"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar"};
  ui::Button bEliminar{*this, "bEliminar", "Eliminar"};
  ui::Button bFechas{*this, "bFechas", "Fechas"};
  ui::GroupBox grupoFecha{*this, "grupoFecha", "Filtro por fecha"};
  ui::Label kDesde{grupoFecha, "kDesde", "Desde:"};
  ui::DateBox dDesde{grupoFecha, "dDesde"};
  ui::Label kHasta{grupoFecha, "kHasta", "Hasta:"};
  ui::DateBox dHasta{grupoFecha, "dHasta"};

 private:
  void bBuscarClick();
  void bEliminarClick();
  void bFechasClick();
  std::optional<common::DateRange> fechas();
  void layout();

  std::string objetivo_;
  std::string documento_;
  Aplicar aplicar_;
};
