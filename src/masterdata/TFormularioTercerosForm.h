// masterdata/TFormularioTercerosForm.h — the third-party editor: general data, commercial
// defaults with the credit line, and tax data. Also creates a third party on the fly for the
// editors that meet an unknown identification number (quick mode: no validation).
//
//   auto& f = session().form<TFormularioTercerosForm>();
//   f.abrir(TFormularioTercerosForm::Modo::Editando, "Listado", "Cliente", numero);
//   f.abrirRapido(numeroTecleado, "Proveedor", "Documentos");
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/field_labels.h"
#include "masterdata/third_parties.h"
#include "ui/ui.h"

class TFormularioTercerosForm : public ui::Form {
 public:
  enum class Modo { Creando, Editando };
  using Comprobacion = std::function<void()>;

  explicit TFormularioTercerosForm(ui::Session& session);
  // opener "Listado" has the list refreshed after a save; rol ("Cliente", "Proveedor") names
  // the third party in titles, messages and audit rows; numero is the one to edit.
  void abrir(Modo modo, std::string opener, std::string rol, std::string numero = {});
  // Creates the third party typed in another editor: its category (the role; "Cliente" when
  // empty), "Cedula de ciudadania" and the number, saved without validation.
  void abrirRapido(std::string numero, std::string categoria, std::string opener);
  // Run before a save and on leaving while the session says that editor is open
  // (vEditorDocumentosAbierto / vEditorServiciosAbierto "Si"), so that it checks its third
  // party box again and takes the one just created.
  void setComprobacionDocumentos(Comprobacion comprobacion) { comprobacionDocumentos_ = std::move(comprobacion); }
  void setComprobacionServicios(Comprobacion comprobacion) { comprobacionServicios_ = std::move(comprobacion); }

  ui::Label kTitulo{*this, "kTitulo"};
  ui::Tabs pcDatos{*this, "pcDatos"};
  ui::TabSheet tsGenerales{pcDatos, "tsGenerales", "Datos generales"};
  ui::CheckBox chActivo{tsGenerales, "chActivo", "Activo"};
  ui::Combo comboCategoria{tsGenerales, "comboCategoria"};
  ui::Combo comboTipoIdentificacion{tsGenerales, "comboTipoIdentificacion"};
  ui::Edit editNumeroIdentificacion{tsGenerales, "editNumeroIdentificacion"};
  ui::Edit editNombre{tsGenerales, "editNombre"};
  ui::Edit editDireccion{tsGenerales, "editDireccion"};
  ui::Edit editBarrio{tsGenerales, "editBarrio"};
  ui::Edit editZona{tsGenerales, "editZona"};
  ui::Combo comboCiudad{tsGenerales, "comboCiudad", ui::Combo::Editable};
  ui::Edit editTelefonoFijo{tsGenerales, "editTelefonoFijo"};
  ui::Edit editTelefonoMovil{tsGenerales, "editTelefonoMovil"};
  ui::Edit editCorreoElectronico{tsGenerales, "editCorreoElectronico"};
  ui::Edit editContacto{tsGenerales, "editContacto"};
  ui::Edit editAlta{tsGenerales, "editAlta"};
  ui::TabSheet tsAdicional{pcDatos, "tsAdicional", "Información adicional"};
  ui::Combo comboTipoEmpresa{tsAdicional, "comboTipoEmpresa"};
  ui::Combo comboAsesor{tsAdicional, "comboAsesor"};
  ui::Combo comboCuentaBancaria{tsAdicional, "comboCuentaBancaria", ui::Combo::Editable};
  ui::Edit editCupo{tsAdicional, "editCupo"};
  ui::Edit editCupoDisponible{tsAdicional, "editCupoDisponible"};
  ui::Combo comboFormapago{tsAdicional, "comboFormapago"};
  ui::Combo comboTarifa{tsAdicional, "comboTarifa"};
  ui::Combo comboPlazo{tsAdicional, "comboPlazo"};
  ui::Edit editDescuento{tsAdicional, "editDescuento"};
  ui::Memo memoObservaciones{tsAdicional, "memoObservaciones"};
  ui::TabSheet tsTributaria{pcDatos, "tsTributaria", "Información tributaria"};
  ui::Combo comboRegimenTributario{tsTributaria, "comboRegimenTributario"};
  ui::Edit editReteFuente{tsTributaria, "editReteFuente"};
  ui::Edit editReteIca{tsTributaria, "editReteIca"};
  ui::Edit editReteIva{tsTributaria, "editReteIva"};
  ui::Edit editReteCree{tsTributaria, "editReteCree"};
  ui::Edit editCodigoCIIU{tsTributaria, "editCodigoCIIU"};
  ui::Button botonGuardar{*this, "botonGuardar", "Guardar datos"};
  ui::Button imagenSalir{*this, "imagenSalir", "Salir de este módulo"};
  ui::Timer tActiva{*this, "tActiva", std::chrono::milliseconds(250), ui::Timer::Disabled};

 private:
  void preparar(Modo modo, std::string opener, std::string rol, std::string numero, bool rapido);
  void tActivaTimer();
  void cargarListas();
  void mostrar(const db::Row& row);
  void editNumeroIdentificacionExit();
  void editCorreoElectronicoExit();
  void editCupoExit();
  bool aplicarCupo();
  void botonGuardarClick();
  void comprobarAbridores();
  bool faltantes();
  bool numeroRechazado();
  void rechazarNumero();
  std::optional<masterdata::ThirdPartyFields> campos();
  // False when the row being edited was deleted meanwhile.
  bool guardar(const masterdata::ThirdPartyFields& fields);
  void mostrarNumeros();
  std::string numero() const;
  void layout();

  Modo modo_ = Modo::Creando;
  std::string opener_;
  std::string rol_ = "Cliente";
  std::string numero_;
  bool rapido_ = false;
  std::int64_t id_ = 0;
  // Set by a taken number, cleared by a free or empty one; the e-mail's check only warns.
  bool numeroDuplicado_ = false;
  // The credit line as loaded or last applied; the available credit follows a change only,
  // so that the amount the receivables left is kept otherwise.
  double cupo_ = 0;
  double cupoDisponible_ = 0;
  bool cupoCambiado_ = false;
  Comprobacion comprobacionDocumentos_;
  Comprobacion comprobacionServicios_;
  common::FieldLabels etiquetas_{170};
};
