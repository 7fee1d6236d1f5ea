// masterdata/TFormularioEmpresaForm.h — the company editor: general data, tax data and options.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "common/field_labels.h"
#include "masterdata/companies.h"
#include "ui/ui.h"

// Created per session; abrir must be called to choose the mode and the company before the timer
// fills the boxes.
class TFormularioEmpresaForm : public ui::Form {
 public:
  // Creando clears the boxes and allows the number and e-mail to be typed. Editando loads the row
  // and locks both. A successful create switches to Editando.
  enum class Modo { Creando, Editando };
  explicit TFormularioEmpresaForm(ui::Session& session);
  // id is the company to edit, 0 when creating.
  void abrir(Modo modo, std::int64_t id);

  // abrir sets the caption according to the mode.
  ui::Label kTitulo{*this, "kTitulo"};
  // Controls on each tab sheet are positioned relative to that sheet.
  ui::Tabs pcDatos{*this, "pcDatos"};
  ui::TabSheet tsGenerales{pcDatos, "tsGenerales", "Datos generales"};
  ui::Combo cTipoIdentificacion{tsGenerales, "cTipoIdentificacion"};
  ui::Edit eNumeroIdentificacion{tsGenerales, "eNumeroIdentificacion"};
  ui::Edit eRazonSocial{tsGenerales, "eRazonSocial"};
  ui::Edit eNombreLegal{tsGenerales, "eNombreLegal"};
  ui::Edit eDireccion{tsGenerales, "eDireccion"};
  ui::Edit eBarrio{tsGenerales, "eBarrio"};
  // Editable, so a city can be typed freely; faltantes checks the city through chosenCity.
  ui::Combo cCiudad{tsGenerales, "cCiudad", ui::Combo::Editable};
  ui::Edit eTelefonoFijo{tsGenerales, "eTelefonoFijo"};
  ui::Edit eTelefonoMovil{tsGenerales, "eTelefonoMovil"};
  ui::Edit eSitioWeb{tsGenerales, "eSitioWeb"};
  ui::Edit eCorreoElectronico{tsGenerales, "eCorreoElectronico"};
  ui::TabSheet tsLogotipo{pcDatos, "tsLogotipo", "Logotipo"};
  ui::Image iLogo{tsLogotipo, "iLogo"};
  ui::Label kLogo{tsLogotipo, "kLogo"};
  // Accepts pictures of up to 4 MiB; uploads are refused while creating.
  ui::Upload bCargarLogo{tsLogotipo, "bCargarLogo", "Cargar logotipo"};
  ui::TabSheet tsSucursales{pcDatos, "tsSucursales", "Sucursales"};
  ui::Grid gSucursales{tsSucursales, "gSucursales"};
  ui::Edit eNuevaSucursal{tsSucursales, "eNuevaSucursal"};
  ui::Button bAgregarSucursal{tsSucursales, "bAgregarSucursal", "Agregar sucursal"};
  ui::Button bEliminarSucursal{tsSucursales, "bEliminarSucursal", "Eliminar sucursal"};
  ui::TabSheet tsTributaria{pcDatos, "tsTributaria", "Información tributaria y fiscal"};
  ui::Combo cRegimenTributario{tsTributaria, "cRegimenTributario"};
  ui::Edit eActividadEconomica{tsTributaria, "eActividadEconomica"};
  ui::Edit eResolucionGranContribuyente{tsTributaria, "eResolucionGranContribuyente"};
  ui::Combo cIva{tsTributaria, "cIva"};
  // Its Sucursal dropdown is filled with the branch names on each reload.
  ui::Grid gResoluciones{tsTributaria, "gResoluciones"};
  ui::Button bAgregarResolucion{tsTributaria, "bAgregarResolucion", "Agregar resolución"};
  ui::Button bEliminarResolucion{tsTributaria, "bEliminarResolucion", "Eliminar resolución"};
  ui::TabSheet tsOtros{pcDatos, "tsOtros", "Otros"};
  ui::CheckBox chRestringirExistencias{tsOtros, "chRestringirExistencias",
                                       "Restringir transacciones de inventario a existencias?"};
  ui::Combo cTipoEmpresa{tsOtros, "cTipoEmpresa"};
  ui::Button bGuardar{*this, "bGuardar", "Guardar datos"};
  ui::Button bSalir{*this, "bSalir", "Salir de este módulo"};
  // Starts disabled. abrir enables it, and its handler disables it again before loading, so it
  // fires once for each abrir.
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void tActivaTimer();
  void eNumeroIdentificacionExit();
  void eCorreoElectronicoExit();
  void eRazonSocialExit();
  void bGuardarClick();
  bool faltantes();
  bool duplicados();
  bool guardar();  // false when the company is gone
  masterdata::CompanyFields campos() const;
  void mostrar(const db::Row& row);
  void cargarDetalles();
  bool guardada();
  void bCargarLogoUpload(const ui::UploadedFile& file);
  void bAgregarSucursalClick();
  bool gSucursalesCellEdit(const ui::CellEdit& edit);
  void bEliminarSucursalClick();
  void bAgregarResolucionClick();
  bool gResolucionesCellEdit(const ui::CellEdit& edit);
  void bEliminarResolucionClick();
  // Shows the refusal, if any; true when there was none.
  bool aceptado(const std::string& refusal);
  void layout();

  // Set only by abrir; guardar changes it through abrir after a create.
  Modo modo_ = Modo::Creando;
  // Stays 0 while creating; createCompany sets it. The name duplicate check excludes this Id.
  std::int64_t id_ = 0;
  // The company name as last loaded or saved. Branch and resolution rows are read and written
  // under this name, not under the text in eRazonSocial.
  std::string razonAnterior_;
  // One flag per checked box: a free e-mail never clears a taken NIT.
  bool numeroDuplicado_ = false;
  bool correoDuplicado_ = false;
  bool razonDuplicada_ = false;
  // Places each caption next to its control; layout fills it.
  common::FieldLabels etiquetas_{200};
};
