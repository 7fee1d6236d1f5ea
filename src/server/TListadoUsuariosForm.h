// server/TListadoUsuariosForm.h — the users of the account; opens the user and permission editors.
#pragma once
#include <memory>
#include <optional>

#include "common/search_targets.h"
#include "ui/ui.h"

class TListadoUsuariosForm : public ui::Form {
 public:
  explicit TListadoUsuariosForm(ui::Session& session);
  // Reads the list again, keeping the current row and the search.
  void actualizar();

  ui::Button bNuevo{*this, "bNuevo", "Crear nuevo registro"};
  ui::Button bEditar{*this, "bEditar", "Editar registro"};
  ui::Button bEliminar{*this, "bEliminar", "Eliminar registro"};
  ui::Button bActualizar{*this, "bActualizar", "Actualizar listado."};
  ui::Button bExportar{*this, "bExportar", "Exportar a Microsoft Excel."};
  ui::Button bImportar{*this, "bImportar", "Importar desde Microsoft Excel."};
  ui::Button bImprimir{*this, "bImprimir", "Imprimir listado."};
  ui::Button bInformes{*this, "bInformes", "Ver informes relacionados."};
  ui::Button bPermisos{*this, "bPermisos", "Permisos y seguridad"};
  ui::Button bBuscar{*this, "bBuscar", "Buscar"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo (Esc)"};
  ui::Grid gUsuarios{*this, "gUsuarios"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250)};

 private:
  void tCargarTimer();
  void bNuevoClick();
  void bEditarClick();
  void bEliminarClick();
  void eliminar(const std::string& numero, const std::string& nombre);
  void bPermisosClick();
  void bBuscarClick();
  void bExportarClick();
  void layout();

  // Set by the search dialog; nullopt lists every user.
  std::optional<common::SearchFilter> filtro_;
};
