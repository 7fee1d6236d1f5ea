// common/session_context.h — the per-session state every screen reads: the context fields
// under their usual names, the current company, user and branch rows, and the session row.
//
//   common::SessionContext& ctx = common::context(session());
//   db::Lease c = ctx.company();                        // the account's own database
//   c->query("SELECT ... WHERE Empresa = :Empresa").bind("Empresa", ctx.empresa()).all();
//
// The main window owns it for the life of the session (common::MainWindow). Connections are
// borrowed per event, never kept between events.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/site.h"
#include "db/pool.h"
#include "db/row.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace common {

struct SessionContext {
  std::shared_ptr<const Site> site;

  std::string vPermisos;
  std::string vRegistroAbierto;
  std::string vBaseDeDatos;
  std::string vCorreoUsuario;
  std::string vIdEmpresa;
  std::string vSucursal;
  std::string vSmtpMail, vSmtpServer, vSmtpPassword;
  std::string vCorreoDestino;
  std::string vAsuntoCorreo;
  std::string vWebSite, vAppName, vAppVersion, vEmpresa, vTelefono, vCelular, vCorreo, vDireccion;
  std::string vFormato = "Automatico";
  std::string vBodega;
  // The document-type context and the document to open next.
  std::string vEmpresaDocumento, vSucursalDocumento, vCodigoDocumento, vNombreDocumento,
      vNombreDocumentos, vTipoTercero, vNumeroDocumento;
  std::string vEditorDocumentosAbierto;
  std::string vEditorServiciosAbierto;
  std::string vArchivoExportacion;
  std::string vIva;
  std::string vRegimenTributario;

  // Current rows; empty until the login opened them.
  std::optional<db::Row> qEmpresa;
  std::optional<db::Row> qUsuario;
  std::optional<db::Row> qSucursal;

  // The session's row of seguridad_registro: its key (0 before login and after it was
  // closed) and the session clock at login, from which the duration is measured.
  std::int64_t registro = 0;
  std::int64_t registroClock = 0;

  // ConexionIndividual: the account's database. Throws db::Error before login.
  db::Lease company() const;
  // ConexionGlobal: the database every account shares.
  db::Lease global() const;

  // Columns of the current rows, "" when there is none.
  std::string empresa() const;   // qEmpresa.RazonSocial
  std::string sucursal() const;  // qSucursal.Nombre
  std::string usuario(std::string_view column = "NumeroIdentificacion") const;

  // Copies the settings the screens read (vAppName, vSmtpMail, ...) from the site.
  void copySettings();
};

// The session's main window: it holds the context and the deferred-open timer.
class MainWindow : public ui::Form {
 public:
  explicit MainWindow(ui::Session& session);
  SessionContext context;
  // A caller fills vEmpresaDocumento ... vNumeroDocumento and enables it; the main window
  // opens the document editor on that document.
  ui::Timer timerAuxiliar;
};

// Throws std::logic_error when the session has no main window.
MainWindow& mainWindow(ui::Session& session);
SessionContext& context(ui::Session& session);

}  // namespace common
