// A form with one control of every kind, for the toolkit's own tests and the browser tests.
#pragma once
#include <memory>
#include <vector>

#include "ui/ui.h"

namespace gallery {

class TGalleryDialogForm : public ui::Form {
 public:
  explicit TGalleryDialogForm(ui::Session& session);
  ui::CheckBox chkPermitir{*this, "chkPermitir", "Permitir cerrar"};
  ui::Edit eDialogo{*this, "eDialogo"};
  ui::Timer tDialogo{*this, "tDialogo", std::chrono::milliseconds(100)};
  int ticks = 0;
};

class TGalleryForm : public ui::Form {
 public:
  explicit TGalleryForm(ui::Session& session);

  // Handlers append here, so tests can see the order events arrived in.
  std::vector<std::string> log;

  ui::Label kEco{*this, "kEco"};
  ui::Edit eNombre{*this, "eNombre"};
  ui::Edit eCodigo{*this, "eCodigo"};
  ui::Edit eClave{*this, "eClave"};
  ui::Label kVerClave{*this, "kVerClave", "Ver clave"};
  ui::Memo mNotas{*this, "mNotas"};
  ui::Combo cEstado{*this, "cEstado"};
  ui::Combo cCiudad{*this, "cCiudad", ui::Combo::Editable};
  ui::ListBox lPermisos{*this, "lPermisos", ui::ListBox::Multi};
  ui::DateBox dFecha{*this, "dFecha"};
  ui::GroupBox gOpciones{*this, "gOpciones", "Opciones"};
  ui::CheckBox chkRecordar{gOpciones, "chkRecordar", "Recordar"};
  ui::Button bPreguntar{gOpciones, "bPreguntar", "Preguntar"};
  ui::Button bMensajes{gOpciones, "bMensajes", "Mensajes"};
  ui::Button bDialogo{gOpciones, "bDialogo", "Diálogo"};
  ui::Button bDescargar{gOpciones, "bDescargar", "Descargar"};
  ui::Button bCookie{gOpciones, "bCookie", "Cookie"};
  ui::Button bReiniciar{gOpciones, "bReiniciar", "Reiniciar"};
  ui::Button bTerminar{gOpciones, "bTerminar", "Terminar"};
  ui::Button bFallar{gOpciones, "bFallar", "Fallar"};
  ui::Image iLogo{*this, "iLogo"};
  ui::Upload uArchivo{*this, "uArchivo", "Cargar archivo"};
  ui::Tabs pcDatos{*this, "pcDatos"};
  ui::TabSheet tsGrilla{pcDatos, "tsGrilla", "Grilla"};
  ui::Grid gDatos{tsGrilla, "gDatos"};
  ui::Label kFila{tsGrilla, "kFila"};
  ui::TabSheet tsMarcos{pcDatos, "tsMarcos", "Marcos"};
  ui::UrlFrame fVisor{tsMarcos, "fVisor"};
  ui::HtmlFrame fHtml{tsMarcos, "fHtml"};
  ui::Timer tCargar{*this, "tCargar", std::chrono::milliseconds(250)};
  ui::Timer tReloj{*this, "tReloj", std::chrono::milliseconds(1000), ui::Timer::Disabled};

  std::shared_ptr<ui::Table> datos;

 private:
  void eNombreExit();
  void bPreguntarClick();
  void tCargarTimer();
  bool gDatosEdit(const ui::CellEdit& edit);
  void layout();
};

// The rows of the gallery's grid: Codigo 1..n, Nombre, Precio, Activo.
std::shared_ptr<ui::Table> makeRows(std::size_t count);

// Session start used by the gallery server and the tests.
void start(ui::Session& session);

}  // namespace gallery
