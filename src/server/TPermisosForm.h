// server/TPermisosForm.h — the permission string of one user: a profile, or permissions one
// by one.
#pragma once
#include <string>
#include <string_view>

#include "ui/ui.h"

class TPermisosForm : public ui::Form {
 public:
  explicit TPermisosForm(ui::Session& session);
  void abrir(std::string numero, std::string nombre);

  ui::Label kUsuario{*this, "kUsuario"};
  ui::Combo comboPerfil{*this, "comboPerfil"};
  ui::ListBox pPermisos{*this, "pPermisos", ui::ListBox::Multi};
  ui::Label kAyuda{*this, "kAyuda", "Mantenga presionada la tecla Ctrl para seleccionar varios permisos."};
  ui::Button bGuardar{*this, "bGuardar", "Guardar (F6)"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo (Esc)"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void cargar();
  void comboPerfilChange();
  void pPermisosChange();
  std::string seleccion() const;
  void guardar(const std::string& perfil, const std::string& permisos);
  // The permission row's upsert with alExistir as its ON DUPLICATE KEY clause, and its audit row.
  void escribir(std::string_view alExistir, const std::string& perfil, const std::string& permisos);
  void bGuardarClick();

  std::string numero_;
  std::string nombre_;
  std::string perfil_;
};
