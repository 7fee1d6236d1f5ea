// server/module_menus.h — the module menus of the top bar: every entry with its permission,
// its audit row, the document-type context it sets and the screen it opens.
//
//   const server::MenuModule& ventas = server::menuModule("Ventas");
//   server::choose(menuForm, ventas.entradas[9]);   // "Crear factura de venta"
#pragma once
#include <string_view>
#include <vector>

#include "ui/form.h"

namespace server {

struct DocumentType {
  std::string_view codigo, nombre, nombres, tercero;  // "FV", "Factura de Venta", ..., "Cliente"
};

enum class Requisito {
  Ninguno,
  EmpresaLibre,   // the user is not bound to one company
  SucursalLibre,  // the user is not bound to one branch
  Bodega,         // a default warehouse is set
};

struct MenuEntry;
using Opener = void (*)(ui::Session&, const MenuEntry&);

struct MenuEntry {
  std::string_view caption;
  int permiso = 0;                 // 0: none
  std::string_view accion = {};    // audit row written before the screen opens; empty: none
  std::string_view modulo = {};
  std::string_view afectado = "NINGUNO";
  Opener abrir = nullptr;          // null: the screen is not built yet
  Requisito requisito = Requisito::Ninguno;
  DocumentType documento = {};     // set into the session context before opening
  std::string_view titulo = {};
  std::string_view modo = {};
  std::string_view submenu = {};   // opens this second-level menu instead
  bool enDesarrollo = false;       // only closes the menu

  MenuEntry opening(Opener o) const { auto e = *this; e.abrir = o; return e; }
  MenuEntry requiring(Requisito r) const { auto e = *this; e.requisito = r; return e; }
  MenuEntry forDocument(DocumentType d) const { auto e = *this; e.documento = d; return e; }
  MenuEntry titled(std::string_view t) const { auto e = *this; e.titulo = t; return e; }
  MenuEntry inMode(std::string_view m) const { auto e = *this; e.modo = m; return e; }
};

struct MenuModule {
  std::string_view nombre;
  int ancho;
  int alto;      // row height
  int cierreMs;  // 0: stays open until a choice
  std::vector<MenuEntry> entradas;
};

// Throws std::out_of_range for an unknown module.
const MenuModule& menuModule(std::string_view nombre);
const MenuModule& subMenuModule(std::string_view nombre);

// Checks, records and opens, in that order; refusals show their message and open nothing.
void choose(ui::Form& menu, const MenuEntry& entry);

}  // namespace server
