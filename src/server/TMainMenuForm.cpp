/*
 * Runs the main window for the whole session. Until login it hosts the embedded login panel and
 * hides the menu bar. After login, entrar shows the menus and arms a one-shot timer. That timer
 * loads the user's company row, registers the session, opens a company and a branch, and then
 * opens the pending-item windows. The session context and the cookies vIdEmpresa, vIdSucursal,
 * eEmpresa and vBodega carry the chosen company, branch and warehouse between visits. The same
 * window offers a quick search for a document, a third party or a product, opens a document named
 * by context fields on timerAuxiliar, and closes the session row on logout or page unload.
 */
#include "server/TMainMenuForm.h"

#include <iostream>

#include "common/date_text.h"
#include "common/guard.h"
#include "common/like_pattern.h"
#include "common/permissions.h"
#include "common/text_case.h"
#include "common/user_binding.h"
#include "documents/TFormularioDocumentosForm.h"
#include "masterdata/TFormularioProductosForm.h"
#include "masterdata/TFormularioTercerosForm.h"
#include "masterdata/warehouses.h"
#include "server/TLoginFrame.h"
#include "server/TPopupMenuForm.h"
#include "server/TSeleccionEmpresaForm.h"
#include "server/TSeleccionSucursalForm.h"
#include "server/account_rows.h"
#include "server/session_register.h"
#include "treasury/TCarteraPendienteForm.h"
#include "treasury/TChequesPendientesForm.h"
#include "treasury/TConsignacionesPendientesForm.h"

namespace {
constexpr const char* kNoEncontrado = "No se controntró datos.";

// Documents always open in edit mode with origin "Menu"; soloLectura decides whether saving is
// allowed.
void abrirDocumento(ui::Session& session, const documents::DocumentKey& key, bool soloLectura) {
  session.form<TFormularioDocumentosForm>().abrir({.modo = documents::Modo::Editando,
                                                   .codigo = key.documento,
                                                   .empresa = key.empresa,
                                                   .sucursal = key.sucursal,
                                                   .numero = key.numero,
                                                   .origen = "Menu",
                                                   .soloLectura = soloLectura});
}

// "FV-123" as the quick search reads it: the code is the first two characters, the number
// up to eleven after the hyphen.
std::optional<documents::DocumentKey> marcaBuscada(const common::SessionContext& ctx, const std::string& texto) {
  // "FV-123" gives code "FV" and number "123", using the current company and branch. The number
  // always starts at position 3, so "FV-12A" fails the digit check and "FV-" fails the length
  // check.
  if (texto.find('-') == std::string::npos || texto.size() < 4) return std::nullopt;
  std::string numero = texto.substr(3, 11);
  if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // At most 11 digits reach stoll, so the number always fits a long long.
  return documents::DocumentKey{ctx.empresa(), ctx.sucursal(), texto.substr(0, 2), std::stoll(numero)};
}
}  // namespace

TMainMenuForm::TMainMenuForm(ui::Session& session) : common::MainWindow(session) {
  setMainWindow();
  layout();
  // The bar, banner and accounting menu stay hidden until entrar shows them.
  pBarra.hide();
  iBanner.hide();
  kContabilidad.hide();
  iCerrarSesion.setHint("Cerrar sesión de usuario");
  onShow([this] { UniFormShow(); });
  onResize([this] { placeLoginPanel(); });
  onEvent("SessionClosed", [this](const ui::Params&) { sessionClosed(); });
  iCerrarSesion.onClick([this] { iCerrarSesionClick(); });
  tAbreEmpresas.onTimer([this] { tAbreEmpresasTimer(); });
  tInformaFecha.onTimer([this] {
    tInformaFecha.setEnabled(false);
    kInfoFecha.setCaption(common::spanishDate(common::today()));
  });
  timerAuxiliar.onTimer([this] { timerAuxiliarTimer(); });
  const std::pair<ui::Label*, std::string_view> menus[] = {
      {&kVentas, "Ventas"},     {&kCompras, "Compras"},   {&kInventario, "Inventario"},
      {&kProductos, "Productos"}, {&kTesoreria, "Caja"}, {&kEmpresas, "Empresas"},
      {&kUsuarios, "Usuarios"}, {&kMas, "Mas"},           {&kContabilidad, "Contabilidad"}};
  // The pointer and view are captured by value. The views point at string literals, so they stay
  // valid after the array goes out of scope.
  for (auto [label, modulo] : menus) label->onClick([this, label, modulo] { abrirMenu(modulo, *label); });
  kVentas.setHint("Gestión de ventas y procesos comerciales");
  kCompras.setHint("Gestión de compras y procesos de carga de inventario");
  kInventario.setHint("Gestión de inventario, productos, servicios, etc.");
  kProductos.setHint("Gestión de productos y servicios");
  kTesoreria.setHint("Gestión de movimientos de caja");
  kEmpresas.setHint("Gestión de empresas o sucursales");
  kUsuarios.setHint("Gestión de usuarios y permisos");
  kMas.setHint("Más módulos");
  prepararBusqueda();
  kContabilidad.setHint("Gestión contable (IMPORTANTE: Este módulo está en modo BETA, lo que quiere decir que esta en "
                        "pruebas y no es aún confiable o estable. Los items marcados con asterizco se encuentran en "
                        "desarrollo)");
}

void TMainMenuForm::abrirMenu(std::string_view modulo, const ui::Label& etiqueta) {
  // The popup opens at the horizontal position of the clicked label.
  session().form<TPopupMenuForm>().abrir(modulo, etiqueta.left());
}

void TMainMenuForm::layout() {
  pBarra.setBounds(0, 0, 1366, 72);
  pBarra.setColor("#1f3a68");
  int left = 10;
  for (ui::Label* label : {&kVentas, &kCompras, &kInventario, &kProductos, &kTesoreria, &kEmpresas,
                           &kUsuarios, &kMas, &kContabilidad}) {
    label->setBounds(left, 8, 120, 24);
    label->setFontColor("white");
    label->setHoverColor("#cfe3ff");
    // Labels are 120 wide with a 5 px gap: the first starts at x 10 and the ninth at 10 + 8 × 125
    // = 1010.
    left += 125;
  }
  iSoporte.setBounds(1250, 4, 32, 32);
  iCerrarSesion.setBounds(1300, 4, 32, 32);
  kInfoFecha.setBounds(10, 44, 260, 20);
  kInfoEmpresa.setBounds(280, 44, 620, 20);
  kInfoUsuario.setBounds(910, 44, 420, 20);
  for (ui::Label* info : {&kInfoFecha, &kInfoEmpresa, &kInfoUsuario}) info->setFontColor("white");
  imagenBuscar.setBounds(1200, 4, 32, 32);
  imagenBuscar.setUrl("/StartImages/Buscar.png");
  grupoBusqueda.setBounds(780, 80, 560, 124);
  editBuscar.setBounds(12, 24, 500, 30);
  imagenCerrar.setBounds(520, 24, 28, 28);
  imagenCerrar.setUrl("/StartImages/Cerrar.png");
  int izquierda = 12;
  for (ui::Button* boton : {&botonDocumento, &botonTercero, &botonProducto}) {
    boton->setBounds(izquierda, 64, 160, 32);
    izquierda += 168;
  }
  iBanner.setBounds(0, 72, 1366, 600);
  iBanner.setUrl("/StartImages/Banner Menu.png");
  iSoporte.setUrl("/StartImages/Soporte.png");
  iCerrarSesion.setUrl("/StartImages/Cerrar sesion.png");
  for (ui::Image* icono : {&imagenBuscar, &imagenCerrar, &iSoporte, &iCerrarSesion}) icono->setStretch(true);
}

void TMainMenuForm::start(std::shared_ptr<const common::Site> site) {
  context.site = std::move(site);
  context.copySettings();
  setCaption(context.vAppName);
  // A saved format replaces the site default only when the cookie is non-empty.
  if (std::string formato = session().cookie("vFormato"); !formato.empty()) context.vFormato = formato;
  // Checked against the account's warehouses once a company is open.
  context.vBodega = session().cookie("vBodega");
}

void TMainMenuForm::UniFormShow() {
  // This prevents a second login panel from being embedded when the window is shown again.
  if (session().loggedIn() || session().find<TLoginFrame>()) return;
  auto& login = session().form<TLoginFrame>();
  login.embedIn(*this);
  placeLoginPanel();
  login.show();
}

void TMainMenuForm::placeLoginPanel() {
  if (auto* login = session().find<TLoginFrame>())
    login->setBounds(0, session().screenHeight() / 100 * 5, session().screenWidth(), 640);
}

void TMainMenuForm::entrar() {
  // The accounting menu is offered to whoever holds one of its permissions.
  bool contador = false;
  for (int p : {perm::VerCrearPuc, perm::AdministrarCentrosCosto, perm::AdministrarBancos,
                perm::ParametrizarContabilidad, perm::ContabilizarProcesos})
    contador = contador || perm::allowed(context.vPermisos, p);
  kContabilidad.setVisible(contador);
  pBarra.show();
  iBanner.show();
  session().setLoggedIn(true);
  // Loading the company is deferred to the tAbreEmpresas tick.
  tAbreEmpresas.setEnabled(true);
}

void TMainMenuForm::tAbreEmpresasTimer() {
  tAbreEmpresas.setEnabled(false);
  // The user is reloaded from the company database by the e-mail that login stored. one() expects
  // exactly one matching row.
  context.qUsuario = context.company()
                         ->query("SELECT * FROM usuarios WHERE CorreoElectronico = :Variable")
                         .bind("Variable", context.vCorreoUsuario)
                         .one();
  kInfoUsuario.setCaption(context.usuario("NumeroIdentificacion") + " - " + context.usuario("Nombre"));
  kInfoFecha.setCaption(common::spanishDate(common::today()));
  // The session row is registered before the company opens; cerrarRegistro closes it again.
  server::registerSession(context, session().now());
  abrirEmpresaInicial();
  // This runs after the company step; the guard below skips it when no company ended up open.
  abrirPendientes();
}

// What waits for the user after login: cheques and deposits not yet settled, and what falls
// due this week. Each window checks its own permission and shows itself only when something
// is pending.
void TMainMenuForm::abrirPendientes() {
  if (session().ended() || !session().loggedIn() || !context.qEmpresa) return;
  treasury::abrirChequesPendientes(session(), "Principal");
  treasury::abrirConsignacionesPendientes(session(), "Principal");
  treasury::abrirCarteraPendiente(session(), true);
}

// A bound user always lands in the bound company; others in the remembered one, else the
// first, with the selector when the account has several.
void TMainMenuForm::abrirEmpresaInicial() {
  std::vector<db::Row> all;
  std::optional<db::Row> chosen;
  std::optional<std::string> refusal;
  {
    // The lease ends with this block, before abrirEmpresa and its helpers borrow a connection of
    // their own.
    db::Lease c = context.company();
    // Checked at login too; the company may have gone since.
    refusal = server::bindingRefusal(*c, *context.qUsuario);
    // A bound user whose company name matches no row gets no company, and the function returns
    // with nothing open.
    if (!refusal && common::isBoundToCompany(context)) chosen = server::companyByName(*c, context.usuario("Empresa"));
    if (!refusal && !common::isBoundToCompany(context)) {
      chosen = server::companyById(*c, session().cookie("vIdEmpresa"));
      // The full list is read only when the remembered company Id is missing or no longer matches.
      if (!chosen) all = server::companies(*c);
    }
  }
  if (refusal) return cerrarSinEmpresa(*refusal);
  if (chosen) return abrirEmpresa(std::move(*chosen), BranchChoice::Automatic);
  if (all.empty()) return;
  bool several = all.size() > 1;
  // With several companies the first opens quietly, without the branch selector, and the company
  // selector is shown. A single company picks its branch automatically.
  abrirEmpresa(std::move(all.front()), several ? BranchChoice::Quiet : BranchChoice::Automatic);
  if (several && !session().ended()) session().form<TSeleccionEmpresaForm>().show();
}

void TMainMenuForm::abrirEmpresa(db::Row empresa, BranchChoice choice) {
  context.qEmpresa = std::move(empresa);
  // The old branch is dropped so the header shows only the company until a branch opens.
  context.qSucursal.reset();
  const db::Row& e = *context.qEmpresa;
  context.vIdEmpresa = e.text("Id");
  context.vRegimenTributario = e.text("RegimenTributario");
  context.vIva = e.text("Iva");
  // The login panel reads this cookie to load the company banner on the next visit.
  session().setCookie("eEmpresa", e.text("NumeroIdentificacion"), 30);
  mostrarEmpresa();
  // The warehouse is checked only after qEmpresa is set, because it must belong to this company.
  revisarBodega();
  abrirSucursalDeEmpresa(choice);
}

void TMainMenuForm::abrirSucursalDeEmpresa(BranchChoice choice) {
  std::vector<db::Row> all;
  std::optional<db::Row> remembered;
  std::string cookie = session().cookie("vIdSucursal");
  {
    db::Lease c = context.company();
    if (common::isBoundToBranch(context)) {
      if (auto row = server::branch(*c, context.empresa(), context.usuario("Sucursal")))
        return abrirSucursal(std::move(*row));
      return ui::error(*this, "La sucursal asignada a su usuario no existe en esta empresa. Consulte "
                              "con el jefe administrativo.");
    }
    all = server::branches(*c, context.empresa());
    if (!cookie.empty()) remembered = server::branch(*c, context.empresa(), cookie);
  }
  // A company with no branches leaves qSucursal empty.
  if (all.empty()) return;
  bool found = remembered.has_value();
  abrirSucursal(found ? std::move(*remembered) : all.front());
  bool choose = choice == BranchChoice::Always ||
                (choice == BranchChoice::Automatic && (cookie.empty() ? all.size() > 1 : !found));
  if (choose) session().form<TSeleccionSucursalForm>().show();
}

void TMainMenuForm::abrirSucursal(db::Row sucursal) {
  context.qSucursal = std::move(sucursal);
  context.vSucursal = context.sucursal();
  // The next login reopens this branch through the cookie.
  session().setCookie("vIdSucursal", context.vSucursal, 30);
  mostrarEmpresa();
}

void TMainMenuForm::mostrarEmpresa() {
  const db::Row& e = *context.qEmpresa;
  std::string text = e.text("TipoIdentificacion") + " " + e.text("NumeroIdentificacion") + " - " +
                     e.text("RazonSocial");
  if (context.qSucursal) text += " Sucursal: " + context.sucursal();
  kInfoEmpresa.setCaption(text);
}

// The default warehouse names a column of productos, so only a warehouse of the current
// company is taken; anything else means no default warehouse.
void TMainMenuForm::revisarBodega() {
  if (context.vBodega.empty()) return;
  // A warehouse not found in this company becomes empty, meaning no default warehouse.
  context.vBodega = masterdata::companyWarehouse(*context.company(), context.empresa(), context.vBodega).value_or("");
}

// Fail closed: without the company or branch the user is bound to, the session goes back to
// the login panel with no menu left open.
void TMainMenuForm::cerrarSinEmpresa(const std::string& motivo) {
  ui::error(*this, motivo);
  // The session row is closed before the flag and context are cleared.
  cerrarRegistro();
  session().setLoggedIn(false);
  context.vPermisos.clear();
  context.qUsuario.reset();
  context.qEmpresa.reset();
  context.qSucursal.reset();
  pBarra.hide();
  iBanner.hide();
  grupoBusqueda.hide();
  // The login panel destroyed itself after login, so with loggedIn false this embeds a fresh one.
  UniFormShow();
}

void TMainMenuForm::cerrarRegistro() { server::closeSession(context, session().now()); }

void TMainMenuForm::iCerrarSesionClick() {
  ui::confirm(*this, "Desea cerrar su sesión?", [this] {
    cerrarRegistro();
    // Restarting happens only after the user confirms and the session row is closed.
    session().restart();
  });
}

void TMainMenuForm::sessionClosed() {
  try {
    cerrarRegistro();
  } catch (const std::exception& e) {
    // The page is gone; nobody is left to tell, so the failure is only logged.
    std::cerr << "velquor: session row not closed on page unload: " << e.what() << '\n';
  }
  // The session ends even when closing the row throws.
  session().terminate();
}

void TMainMenuForm::prepararBusqueda() {
  imagenBuscar.setHint("Asistente de búsquedas rápidas. Puedes buscar un documento, proveedor, cliente, producto o "
                       "servicio...");
  grupoBusqueda.hide();
  editBuscar.setPlaceholder("Digita lo que deseas buscar (Ej: FV-123)");
  // Typed text is upper-cased, which is the form the document codes take.
  editBuscar.setUpperCase(true);
  botonDocumento.setHint("Busca por documento en el formato: \"Código de documento-Número\" Ejemplo: FV-123. Los "
                         "códigos de documentos son: EP, SP, AJ, TR, OC, RC, FC, PD, CT, RV, FV, DV, EG, IN");
  botonTercero.setHint("Busca por Nit, Cédula, Nombre, Teléfono, Celular o Correo");
  botonProducto.setHint("Busca por Plu, Codigo de barras, Referencia o Nombre");
  for (ui::Button* boton : {&botonDocumento, &botonTercero, &botonProducto})
    boton->setBusyText("Procesando consulta...");
  imagenBuscar.onClick([this] {
    grupoBusqueda.show();
    editBuscar.focus();
  });
  imagenCerrar.onClick([this] { grupoBusqueda.hide(); });
  botonDocumento.onClick([this] { botonDocumentoClick(); });
  botonTercero.onClick([this] { botonTerceroClick(); });
  botonProducto.onClick([this] { botonProductoClick(); });
}

// The box shows its placeholder while empty; searching for it is refused.
std::optional<std::string> TMainMenuForm::textoBusqueda() {
  // Text that is only spaces trims to empty and is refused.
  std::string texto = common::trimmed(editBuscar.text());
  if (texto.empty()) {
    ui::error(*this, "Digita lo que quieres buscar!");
    return std::nullopt;
  }
  return texto;
}

// A text without a hyphen, or a code that is no sales or purchase document, opens nothing.
void TMainMenuForm::botonDocumentoClick() {
  auto texto = textoBusqueda();
  // Text without a hyphen returns silently, with no message.
  if (!texto || texto->find('-') == std::string::npos) return;
  auto key = marcaBuscada(context, common::upperCase(*texto));
  if (!key || !documents::header(context, *key)) return ui::error(*this, kNoEncontrado);
  // A code that is not a document type returns without a message.
  if (!documents::isDocumentType(key->documento)) return;
  if (!common::permitted(*this, documents::documentType(key->documento).permisoEditar)) return;
  // Document types that need a default warehouse stop here when none is set.
  if (documents::needsDefaultWarehouse(key->documento) && context.vBodega.empty())
    return ui::error(*this, std::string(documents::kSinBodega));
  abrirDocumento(session(), *key, false);
}

// Only the first match opens, whatever else matches.
void TMainMenuForm::botonTerceroClick() {
  auto texto = textoBusqueda();
  if (!texto) return;
  // Only the lowest-Id match is opened.
  auto row = context.company()
                 ->query("SELECT Id, Categoria, NumeroIdentificacion FROM terceros WHERE CONCAT_WS('', "
                         "NumeroIdentificacion, Nombre, TelefonoFijo, TelefonoMovil, CorreoElectronico) LIKE "
                         ":varBusqueda ORDER BY Id LIMIT 1")
                 .bind("varBusqueda", common::containsPattern(*texto))
                 .optional();
  if (!row) return ui::error(*this, kNoEncontrado);
  // Persons and others are kept in the customer list, under its permission.
  std::string rol = row->text("Categoria") == "Proveedor" ? "Proveedor" : "Cliente";
  if (!common::permitted(*this, rol == "Proveedor" ? perm::EditarProveedores : perm::EditarClientes)) return;
  session().form<TFormularioTercerosForm>().abrir(TFormularioTercerosForm::Modo::Editando, "Menu", rol,
                                                  row->text("NumeroIdentificacion"));
}

void TMainMenuForm::botonProductoClick() {
  auto texto = textoBusqueda();
  if (!texto) return;
  // CONCAT_WS: an empty bar code or reference is NULL and would hide the product.
  auto row = context.company()
                 ->query("SELECT Plu FROM productos WHERE CONCAT_WS('', Plu, CodigoBarras, Referencia, Nombre) LIKE "
                         ":varBusqueda ORDER BY Id LIMIT 1")
                 .bind("varBusqueda", common::containsPattern(*texto))
                 .optional();
  if (!row) return ui::error(*this, kNoEncontrado);
  if (!common::permitted(*this, perm::EditarProductos)) return;
  // The product form opens as if from the product listing.
  session().form<TFormularioProductosForm>().abrir(TFormularioProductosForm::Modo::Editando, row->text("Plu"),
                                                   TFormularioProductosForm::Opener::Listado);
}

void TMainMenuForm::timerAuxiliarTimer() {
  // This timer is a one-shot; the document fields are read from the session context.
  timerAuxiliar.setEnabled(false);
  const std::string& numero = context.vNumeroDocumento;
  // Nothing opens for an unknown code, or for a number that is empty or has anything besides
  // digits.
  if (!documents::isDocumentType(context.vCodigoDocumento) || numero.empty() ||
      numero.find_first_not_of("0123456789") != std::string::npos)
    return;
  // Without the edit permission the document opens read-only, as from the listing.
  bool soloLectura =
      !perm::allowed(context.vPermisos, documents::documentType(context.vCodigoDocumento).permisoEditar);
  abrirDocumento(session(),
                 {context.vEmpresaDocumento, context.vSucursalDocumento, context.vCodigoDocumento, std::stoll(numero)},
                 soloLectura);
}
