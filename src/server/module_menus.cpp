/*
 * Defines the application's menus as two static tables, kModules for the top-level menus and
 * kSubModules for the menus that Sub entries name, and carries out a chosen entry. Each entry is
 * built by E, Sub or Dev and then refined by chained calls such as requiring, forDocument, titled,
 * inMode and opening. menuModule and subMenuModule look a module up by name. choose takes an entry
 * through its checks in a fixed order and finally calls the entry's opener, passing the session
 * and the entry itself. The opener functions turn an entry into the call each screen expects.
 */
#include "server/module_menus.h"

#include <stdexcept>

#include "common/audit.h"
#include "common/guard.h"
#include "common/pending_option.h"
#include "common/permissions.h"
#include "common/session_context.h"
#include "common/user_binding.h"
#include "documents/TCompraProductosForm.h"
#include "documents/TFormularioDocumentosForm.h"
#include "documents/TListadoDevolucionesForm.h"
#include "documents/TListadoDocumentosForm.h"
#include "documents/TProductosAgotadosForm.h"
#include "documents/TProductosProveedorForm.h"
#include "documents/TVentaProductosForm.h"
#include "inventory/TCostoInventarioForm.h"
#include "inventory/TEtiquetasForm.h"
#include "inventory/TInformeExistenciasForm.h"
#include "inventory/TKardexForm.h"
#include "inventory/TListadoAjustesForm.h"
#include "inventory/TListadoEntradasForm.h"
#include "inventory/TListadoSalidasForm.h"
#include "inventory/TListadoTrasladosForm.h"
#include "inventory/TReconstruccionInventarioForm.h"
#include "masterdata/TFormularioProductosForm.h"
#include "masterdata/TFormularioTercerosForm.h"
#include "masterdata/TListadoBodegasForm.h"
#include "masterdata/TListadoEmpresasForm.h"
#include "masterdata/TListadoProductosForm.h"
#include "masterdata/TListadoTercerosForm.h"
#include "server/TAuditoriaForm.h"
#include "server/TFormularioUsuariosForm.h"
#include "server/TListadoUsuariosForm.h"
#include "server/TSeleccionEmpresaForm.h"
#include "server/TSeleccionSucursalForm.h"
#include "treasury/TArqueoCajaForm.h"
#include "treasury/TCarteraForm.h"
#include "treasury/TCarteraPendienteForm.h"
#include "treasury/TChequesPendientesForm.h"
#include "treasury/TConsignacionesPendientesForm.h"
#include "treasury/TListadoBancosForm.h"
#include "treasury/TListadoCentrosCostoForm.h"
#include "treasury/voucher_openers.h"

namespace server {

namespace {

using namespace perm;

// Every opener has the same signature so that any entry can store one. Openers that need no entry
// data ignore the second parameter, while the others read its titulo or documento fields.
void selectorEmpresa(ui::Session& s, const MenuEntry&) { s.form<TSeleccionEmpresaForm>().show(); }
void selectorSucursal(ui::Session& s, const MenuEntry&) { s.form<TSeleccionSucursalForm>().show(); }
void listaUsuarios(ui::Session& s, const MenuEntry&) { s.form<TListadoUsuariosForm>().show(); }
void nuevoUsuario(ui::Session& s, const MenuEntry&) {
  // The user form is opened in Creando mode, with Menu as its origin text.
  s.form<TFormularioUsuariosForm>().abrir(TFormularioUsuariosForm::Modo::Creando, {}, "Menu");
}
void auditoria(ui::Session& s, const MenuEntry&) { s.form<TAuditoriaForm>().show(); }
void listaEmpresas(ui::Session& s, const MenuEntry&) { s.form<TListadoEmpresasForm>().show(); }
void listaBodegas(ui::Session& s, const MenuEntry&) { s.form<TListadoBodegasForm>().show(); }
void listaProductos(ui::Session& s, const MenuEntry&) { s.form<TListadoProductosForm>().show(); }
void informeExistencias(ui::Session& s, const MenuEntry&) { inventory::abrirInformeExistencias(s); }
void etiquetas(ui::Session& s, const MenuEntry&) { inventory::abrirEtiquetas(s); }
void ventaProductos(ui::Session& s, const MenuEntry&) { documents::abrirVentaProductos(s); }
void compraProductos(ui::Session& s, const MenuEntry&) { documents::abrirCompraProductos(s); }
void productosProveedor(ui::Session& s, const MenuEntry&) { documents::abrirProductosProveedor(s); }
void productosAgotados(ui::Session& s, const MenuEntry&) {
  // Both shortage entries open the same screen, and only the Agotamiento value differs between
  // them.
  documents::abrirProductosAgotados(s, documents::Agotamiento::Agotados);
}
void productosProximos(ui::Session& s, const MenuEntry&) {
  documents::abrirProductosAgotados(s, documents::Agotamiento::Proximos);
}
void kardex(ui::Session& s, const MenuEntry&) { s.form<TKardexForm>().show(); }
// Hands the entry's titulo to the returns screen as a std::string.
void devoluciones(ui::Session& s, const MenuEntry& e) { documents::abrirDevoluciones(s, std::string(e.titulo)); }
void arqueoCaja(ui::Session& s, const MenuEntry&) { treasury::abrirArqueoCaja(s); }
void bancos(ui::Session& s, const MenuEntry&) { treasury::abrirBancos(s); }
// The role of a receivables entry is that of its document context.
void cartera(ui::Session& s, const MenuEntry& e) {
  // documento.tercero is Proveedor or Cliente in the kSubModules entries, so this one opener
  // serves both payables and receivables.
  treasury::abrirCartera(s, std::string(e.documento.tercero), std::string(e.titulo));
}
void carteraPendiente(ui::Session& s, const MenuEntry&) { treasury::abrirCarteraPendiente(s, false); }
// Passes the document code, CE or CI for the two Caja entries, on to the treasury opener.
void comprobantes(ui::Session& s, const MenuEntry& e) { treasury::abrirComprobantes(s, std::string(e.documento.codigo)); }
void nuevoComprobante(ui::Session& s, const MenuEntry& e) {
  // The kSubModules entries carry kCE or kCI, so payables pass CE and receivables pass CI.
  treasury::nuevoComprobante(s, std::string(e.documento.codigo));
}
void centrosCosto(ui::Session& s, const MenuEntry&) { treasury::abrirCentrosCosto(s); }
// Menu is passed as the origin text, as for the other screens opened from here that take an
// origin.
void chequesPendientes(ui::Session& s, const MenuEntry&) { treasury::abrirChequesPendientes(s, "Menu"); }
void consignacionesPendientes(ui::Session& s, const MenuEntry&) { treasury::abrirConsignacionesPendientes(s, "Menu"); }
void costoInventario(ui::Session& s, const MenuEntry&) { s.form<TCostoInventarioForm>().show(); }
void reconstruccion(ui::Session& s, const MenuEntry&) { s.form<TReconstruccionInventarioForm>().show(); }
void listaEntradas(ui::Session& s, const MenuEntry&) { s.form<TListadoEntradasForm>().show(); }
void listaSalidas(ui::Session& s, const MenuEntry&) { s.form<TListadoSalidasForm>().show(); }
void listaAjustes(ui::Session& s, const MenuEntry&) { s.form<TListadoAjustesForm>().show(); }
void listaTraslados(ui::Session& s, const MenuEntry&) { s.form<TListadoTrasladosForm>().show(); }
void nuevoProducto(ui::Session& s, const MenuEntry&) {
  // The product form takes an Opener enum value, Listado, instead of the Menu text that the other
  // creation forms receive.
  s.form<TFormularioProductosForm>().abrir(TFormularioProductosForm::Modo::Creando, {},
                                           TFormularioProductosForm::Opener::Listado);
}
// The role of a third-party entry is that of its document context.
void listaTerceros(ui::Session& s, const MenuEntry& e) {
  // documento.tercero is Proveedor or Cliente depending on whether the entry used kProveedor or
  // kCliente, so one list screen serves both suppliers and customers.
  s.form<TListadoTercerosForm>().abrir(std::string(e.documento.tercero));
}
void nuevoTercero(ui::Session& s, const MenuEntry& e) {
  s.form<TFormularioTercerosForm>().abrir(TFormularioTercerosForm::Modo::Creando, "Menu",
                                          std::string(e.documento.tercero));
}
void nuevoDocumento(ui::Session& s, const MenuEntry& e) {
  // Designated initialisers must follow the member order of the options struct, and fields not
  // named keep their defaults. codigo comes from the entry's DocumentType, for example FV for
  // Crear factura de venta.
  s.form<TFormularioDocumentosForm>().abrir({.modo = documents::Modo::Creando,
                                             .codigo = std::string(e.documento.codigo),
                                             .origen = "Menu",
                                             .titulo = std::string(e.titulo)});
}
void listaDocumentos(ui::Session& s, const MenuEntry& e) {
  s.form<TListadoDocumentosForm>().abrir(std::string(e.documento.codigo), std::string(e.titulo));
}

// The fields are, in order, the document code, the singular name, the plural name and the
// third-party kind, which setDocumentType copies into the session context.
constexpr DocumentType kCT{"CT", "Cotizacion", "Cotizaciones", "Cliente"};
constexpr DocumentType kPD{"PD", "Orden de Pedido", "Ordenes de Pedido", "Cliente"};
constexpr DocumentType kRV{"RV", "Remision de Venta", "Remisiones de Venta", "Cliente"};
constexpr DocumentType kFV{"FV", "Factura de Venta", "Facturas de Venta", "Cliente"};
constexpr DocumentType kOC{"OC", "Orden de Compra", "Ordenes de Compra", "Proveedor"};
constexpr DocumentType kRC{"RC", "Remision de Compra", "Remisiones de Compra", "Proveedor"};
constexpr DocumentType kFC{"FC", "Factura de Compra", "Facturas de Compra", "Proveedor"};
constexpr DocumentType kCE{"CE", "Comprobante de egreso", "Comprobantes de egreso", "Proveedor"};
constexpr DocumentType kCI{"CI", "Comprobante de ingreso", "Comprobantes de ingreso", "Cliente"};
constexpr DocumentType kOS{"OS", "Orden de servicio tecnico", "Ordenes de servicio tecnico", "Cliente"};
// These carry only a third-party kind. Because choose copies a DocumentType whenever its tercero
// is non-empty, picking a supplier or customer entry also overwrites the session's document code
// and names with these blank values.
constexpr DocumentType kProveedor{"", "", "", "Proveedor"};
constexpr DocumentType kCliente{"", "", "", "Cliente"};

// Builds a plain entry: accion and modulo are the audit texts, and afectado defaults to NINGUNO.
// When accion is left empty, choose skips the audit; when permiso is 0, it skips the permission
// check.
MenuEntry E(std::string_view caption, int permiso, std::string_view accion = {}, std::string_view modulo = {},
            std::string_view afectado = "NINGUNO") {
  return MenuEntry{caption, permiso, accion, modulo, afectado};
}
// A submenu entry sets only its caption and submenu. The submenu text matches a kSubModules name,
// as Compras does in Sub("Cartera por pagar", "Compras").
MenuEntry Sub(std::string_view caption, std::string_view submenu) {
  MenuEntry e{caption};
  e.submenu = submenu;
  return e;
}
// Marks the entry as in development. It still appears in the list, but choose returns at once for
// it.
MenuEntry Dev(std::string_view caption) {
  MenuEntry e{caption};
  e.enDesarrollo = true;
  return e;
}

// Several captions appear in more than one module with the same permission and opener, such as
// Bancos under Caja and under Contabilidad. Entries with no opening, such as the first three Mas
// entries and the PUC plan, reach choose's pendingOption branch. Entries with permiso 0, such as
// Ayuda y soporte, bypass the permission check.
const std::vector<MenuModule> kModules = {
    {"Empresas", 300, 28, 6000,
     {E("Cambiar de empresa", CambiarEmpresa, "INGRESA A CAMBIAR DE EMPRESA", "EMPRESAS")
          .requiring(Requisito::EmpresaLibre).opening(selectorEmpresa),
      E("Ver empresas", VerCrearEmpresas, "INGRESA A ADMINISTRACIÓN DE EMPRESAS", "EMPRESAS")
          .opening(listaEmpresas),
      E("Cambiar de sucursal", CambiarSucursal, "INGRESA A CAMBIAR DE SUCURSAL", "SUCURSALES")
          .requiring(Requisito::SucursalLibre).opening(selectorSucursal)}},
    {"Usuarios", 300, 28, 4000,
     {E("Ver usuarios", VerCrearUsuarios, "INGRESA A ADMINISTRACIÓN DE USUARIOS", "USUARIOS").opening(listaUsuarios),
      E("Crear nuevo usuario", VerCrearUsuarios).inMode("Creando").opening(nuevoUsuario),
      E("Informe de auditoría de usuarios", VerInformeAuditoria, "INGRESA A AUDITORÍA DE USUARIOS", "USUARIOS")
          .opening(auditoria)}},
    {"Productos", 300, 27, 4000,
     {E("Ver productos", VerCrearProductos, "INGRESA A ADMINISTRACIÓN DE PRODUCTOS", "PRODUCTOS")
          .opening(listaProductos),
      E("Crear nuevo producto", VerCrearProductos).titled("Crear nuevo producto").inMode("Creando")
          .opening(nuevoProducto),
      E("Generar impresión de etiquetas", VerCrearProductos).opening(etiquetas)}},
    {"Inventario", 400, 24, 22000,
     {E("Gestionar Almacenes y Bodegas (Ubicaciones de inventario)", VerCrearBodegas,
        "INGRESA A ADMINISTRACIÓN DE BODEGAS", "BODEGAS").opening(listaBodegas),
      E("Entrada de productos", VerCrearEntradas, "INGRESA A ADMINISTRACIÓN DE ENTRADA DE PRODUCTOS",
        "ENTRADA DE PRODUCTOS").opening(listaEntradas),
      E("Salida de productos", VerCrearSalidas, "INGRESA A ADMINISTRACIÓN DE SALIDA DE PRODUCTOS",
        "SALIDA DE PRODUCTOS").opening(listaSalidas),
      E("Ajustes de inventario", VerCrearAjustes, "INGRESA A ADMINISTRACIÓN DE AJUSTES DE INVENTARIO",
        "AJUSTES DE INVENTARIO").opening(listaAjustes),
      E("Traslados entre almacenes y bodegas", VerCrearTraslados, "INGRESA A ADMINISTRACIÓN DE TRASLADOS DE PRODUCTOS",
        "TRASLADOS DE PRODUCTOS").opening(listaTraslados),
      E("Informe de productos vendidos", VerCrearProductos, "CONSULTA VENTA DE PRODUCTOS", "PRODUCTOS")
          .opening(ventaProductos),
      E("Informe de productos comprados", VerCrearProductos, "CONSULTA COMPRA DE PRODUCTOS", "PRODUCTOS")
          .opening(compraProductos),
      E("Kárdex de productos", VerKardex, "INGRESA A CONSULTA DE KÁRDEX DE PRODUCTOS", "KÁRDEX DE PRODUCTOS")
          .opening(kardex),
      E("Informe de productos agotados", VerCrearProductos, "CONSULTA PRODUCTOS AGOTADOS", "PRODUCTOS")
          .titled("Productos agotados").inMode("Agotados").opening(productosAgotados),
      E("Informe de productos próximos a agotarse", VerCrearProductos, "CONSULTA PRODUCTOS PRÓXIMOS A AGOTARSE",
        "PRODUCTOS").titled("Productos por agotarse").inMode("Proximos").opening(productosProximos),
      E("Crear órden de compra a proveedor(es)", VerCrearOrdenesCompra).forDocument(kOC)
          .titled("Crear nueva Órden de Compra").inMode("Creando")
          .opening(nuevoDocumento),
      E("Reconstruir inventario", ReconstruirInventario, "RECONSTRUYE INVENTARIO", "VARIOS", "VARIOS")
          .opening(reconstruccion),
      E("Informe de existencias", ReconstruirInventario, "INGRESA A INFORME DE EXISTENCIAS", "VARIOS", "VARIOS")
          .opening(informeExistencias),
      E("Informe de costo de inventario", VerKardex, "INGRESA A INFORME DE COSTO DE INVENTARIO", "VARIOS",
        "VARIOS").opening(costoInventario)}},
    {"Compras", 300, 24, 22000,
     {E("Administrar proveedores", VerCrearProveedores, "INGRESA A ADMINISTRACIÓN DE PROVEEDORES", "TERCEROS")
          .forDocument(kProveedor).titled("Administración de proveedores").opening(listaTerceros),
      E("Crear proveedor", VerCrearProveedores).forDocument(kProveedor).titled("Crear nuevo proveedor")
          .inMode("Creando").opening(nuevoTercero),
      E("Productos del proveedor", VerCrearProductos, "CONSULTA PRODUCTOS PROVEEDOR", "PRODUCTOS")
          .opening(productosProveedor),
      E("Órdenes de compra", VerCrearOrdenesCompra, "INGRESA A ADMINISTRACIÓN DE ÓRDENES DE COMPRA",
        "ÓRDENES DE COMPRA").forDocument(kOC).titled("Administración de Órdenes de Compra")
          .opening(listaDocumentos),
      E("Crear órden de compra", VerCrearOrdenesCompra).forDocument(kOC).titled("Crear nueva Órden de Compra")
          .inMode("Creando")
          .opening(nuevoDocumento),
      E("Remisiones", VerCrearRemisionesCompra, "INGRESA A ADMINISTRACIÓN DE REMISIONES DE COMPRA",
        "REMISIONES DE COMPRA").forDocument(kRC).titled("Administración de Remisiones de Compra")
          .opening(listaDocumentos),
      E("Cargar remisión", VerCrearRemisionesCompra).forDocument(kRC).titled("Crear nueva Remisión de Compra")
          .inMode("Creando")
          .opening(nuevoDocumento),
      E("Facturas de compra", VerCrearFacturasCompra, "INGRESA A ADMINISTRACIÓN DE FACTURAS DE COMPRA",
        "FACTURAS DE COMPRA").forDocument(kFC).titled("Administración de Facturas de Compra")
          .opening(listaDocumentos),
      E("Cargar factura de compra", VerCrearFacturasCompra).forDocument(kFC).titled("Crear nueva Factura de Compra")
          .inMode("Creando")
          .opening(nuevoDocumento),
      E("Devoluciones", VerCrearDevoluciones, "INGRESA A ADMINISTRACIÓN DE DEVOLUCIONES", "DEVOLUCIONES")
          .titled("Administración de Devoluciones").opening(devoluciones),
      Sub("Cartera por pagar", "Compras"),
      E("Informe de productos comprados", VerCrearProductos, "CONSULTA COMPRA DE PRODUCTOS", "PRODUCTOS")
          .opening(compraProductos)}},
    {"Ventas", 300, 24, 24000,
     {E("Administrar clientes", VerCrearClientes, "INGRESA A ADMINISTRACIÓN DE CLIENTES", "CLIENTES")
          .forDocument(kCliente).titled("Administración de clientes").opening(listaTerceros),
      E("Crear cliente", VerCrearClientes).forDocument(kCliente).titled("Crear nuevo cliente").inMode("Creando")
          .opening(nuevoTercero),
      E("Cotizaciones", VerCrearCotizaciones, "INGRESA A ADMINISTRACIÓN DE COTIZACIONES", "COTIZACIONES")
          .forDocument(kCT).titled("Administración de Cotizaciones")
          .opening(listaDocumentos),
      E("Crear cotización", VerCrearCotizaciones).forDocument(kCT).titled("Crear nueva Cotización").inMode("Creando")
          .opening(nuevoDocumento),
      E("Órdenes de pedido", VerCrearPedidos, "INGRESA A ADMINISTRACIÓN DE ÓRDENES DE PEDIDO", "ÓRDENES DE PEDIDO")
          .forDocument(kPD).titled("Administración de Órdenes de Pedido")
          .opening(listaDocumentos),
      E("Crear órden de pedido", VerCrearPedidos).forDocument(kPD).titled("Crear nueva Órden de Pedido")
          .inMode("Creando")
          .opening(nuevoDocumento),
      E("Remisiones", VerCrearRemisionesVenta, "INGRESA A ADMINISTRACIÓN DE REMISIONES DE VENTA",
        "REMISIONES DE VENTA").forDocument(kRV).titled("Administración de Remisiones de Venta")
          .opening(listaDocumentos),
      E("Crear remisión", VerCrearRemisionesVenta).requiring(Requisito::Bodega).forDocument(kRV)
          .titled("Crear nueva Remisión de Venta").inMode("Creando")
          .opening(nuevoDocumento),
      E("Facturas de venta", VerCrearFacturasVenta, "INGRESA A ADMINISTRACIÓN DE FACTURAS DE VENTA",
        "FACTURAS DE VENTA").forDocument(kFV).titled("Administración de Facturas de Venta")
          .opening(listaDocumentos),
      E("Crear factura de venta", VerCrearFacturasVenta).requiring(Requisito::Bodega).forDocument(kFV)
          .titled("Crear nueva Factura de Venta").inMode("Creando")
          .opening(nuevoDocumento),
      E("Devoluciones", VerCrearDevoluciones, "INGRESA A ADMINISTRACIÓN DE DEVOLUCIONES", "DEVOLUCIONES")
          .opening(devoluciones),
      Sub("Cartera por cobrar", "Ventas"),
      E("Informe de productos vendidos", VerCrearProductos, "CONSULTA VENTA DE PRODUCTOS", "PRODUCTOS")
          .opening(ventaProductos)}},
    {"Caja", 400, 25, 6000,
     {E("Comprobantes de egreso", VerCrearEgresos, "INGRESA A ADMINISTRACIÓN DE COMPROBANTES DE EGRESO",
        "COMPROBANTES DE EGRESO").forDocument(kCE).titled("Administración de comprobantes de egreso")
          .opening(comprobantes),
      E("Comprobantes de ingreso", VerCrearIngresos, "INGRESA A ADMINISTRACIÓN DE COMPROBANTES DE INGRESO",
        "COMPROBANTES DE INGRESO").forDocument(kCI).titled("Administración de comprobantes de ingreso")
          .opening(comprobantes),
      E("Cheques pendientes por verificar", VerChequesConsignacionesPendientes,
        "INGRESA A CHEQUES PENDIENTES POR VERIFICAR", "CHEQUES").opening(chequesPendientes),
      E("Consignaciones pendientes por verificar", VerChequesConsignacionesPendientes,
        "INGRESA A CONSIGNACIONES PENDIENTES POR VERIFICAR", "CONSIGNACIONES").opening(consignacionesPendientes),
      // The screen records the visit itself, only once it opens.
      E("Cartera que vence esta semana", ConsultarCarteraPorPagar).inMode("Manual").opening(carteraPendiente),
      E("Arqueo de caja", VerArqueoCaja, "CONSULTA ARQUEO DE CAJA", "ARQUEO DE CAJA").opening(arqueoCaja),
      E("Bancos", AdministrarBancos, "INGRESA A ADMINISTRACIÓN DE BANCOS", "BANCOS").opening(bancos)}},
    {"Mas", 300, 24, 0,
     {E("Documentos pendientes por procesar", 0, "INGRESA A TAREAS PENDIENTES", "TAREAS PENDIENTES"),
      E("Órdenes de servicio técnico", VerCrearFacturasVenta, "INGRESA A ADMINISTRACIÓN DE SERVICIOS TÉCNICOS",
        "SERVICIOS TÉCNICOS").forDocument(kOS),
      E("Ayuda y soporte", 0),
      Sub("Informes gerenciales", "Mas")}},
    {"Contabilidad", 300, 24, 24000,
     {E("Plan Único Contable PUC", VerCrearPuc, "INGRESA A ADMINISTRACIÓN DE PUC", "CONTABILIDAD"),
      E("Centros de costo", AdministrarCentrosCosto, "INGRESA A ADMINISTRACIÓN DE CENTROS DE COSTO",
        "CENTROS DE COSTO").opening(centrosCosto),
      E("Bancos", AdministrarBancos, "INGRESA A ADMINISTRACIÓN DE BANCOS", "BANCOS").opening(bancos),
      E("Parametrización de contabilidad", ParametrizarContabilidad, "INGRESA A PARÁMETROS CONTABLES",
        "CONTABILIDAD"),
      E("Libro de asientos contables", ContabilizarProcesos, "INGRESA A ASIENTOS CONTABLES", "CONTABILIDAD"),
      Dev("*Conciliación bancaria"), Dev("*Balance de prueba"), Dev("*Libros auxiliares"), Dev("*Estado de cuentas"),
      Dev("*Libro mayor y balances"), Dev("*Información exógena"), Dev("*Medios magnéticos")}},
};

// Looked up through subMenuModule. Its names repeat top-level names, which is harmless because
// find searches only the table it is given.
const std::vector<MenuModule> kSubModules = {
    {"Compras", 300, 28, 4000,
     {E("Consulta", ConsultarCarteraPorPagar, "INGRESA A CONSULTA DE CARTERA POR PAGAR", "CARTERA POR PAGAR")
          .forDocument(kProveedor).titled("Consulta cartera por pagar CXP").opening(cartera),
      E("Crear comprobante de egreso por pago CXP", CrearPagosProveedores).forDocument(kCE).inMode("Creando")
          .opening(nuevoComprobante)}},
    {"Ventas", 300, 28, 4000,
     {E("Consulta", ConsultarCarteraPorCobrar, "INGRESA A CONSULTA DE CARTERA POR COBRAR", "CARTERA POR COBRAR")
          .forDocument(kCliente).titled("Cartera por cobrar").opening(cartera),
      E("Crear comprobante de ingreso por recaudo CXC", CrearPagosClientes).forDocument(kCI).inMode("Creando")
          .opening(nuevoComprobante)}},
    {"Mas", 300, 28, 4000,
     {E("Informe de pérdidas y ganancias P&G", VerPerdidasGanancias, "CONSULTA INFORME DE PERDIDAS Y GANANCIAS",
        "INFORMES GERENCIALES"),
      Dev("Informe de balance financiero")}},
};

const MenuModule& find(const std::vector<MenuModule>& modules, std::string_view nombre) {
  // The match is linear, exact and case-sensitive, and the first module with the name wins. An
  // unknown name throws std::out_of_range rather than falling back to another module.
  for (const MenuModule& m : modules)
    if (m.nombre == nombre) return m;
  throw std::out_of_range("no menu " + std::string(nombre));
}

// The specific refusal of an entry, or "" when its requirement holds.
std::string_view refusal(const common::SessionContext& ctx, Requisito requisito) {
  // The switch lists every Requisito. Ninguno, and any value outside the listed cases, reach the
  // final return of an empty view, which means the entry is allowed.
  switch (requisito) {
    case Requisito::EmpresaLibre:
      // Returns string literals, so the view stays valid after the call. choose copies it anyway
      // when it builds the error.
      return common::isBoundToCompany(ctx) ? "Usted no tiene permitido cambiar de empresa." : "";
    case Requisito::SucursalLibre:
      return common::isBoundToBranch(ctx) ? "Usted no tiene permitido cambiar de sucursal." : "";
    case Requisito::Bodega:
      // An empty vBodega refuses with documents::kSinBodega, and any non-empty warehouse passes.
      return !ctx.vBodega.empty() ? "" : documents::kSinBodega;
    case Requisito::Ninguno:
      break;
  }
  return "";
}

void setDocumentType(common::SessionContext& ctx, const DocumentType& d) {
  // All four session fields are overwritten together, so the screen opened next sees one document
  // type and never a mix of old and new values.
  ctx.vCodigoDocumento = d.codigo;
  ctx.vNombreDocumento = d.nombre;
  ctx.vNombreDocumentos = d.nombres;
  ctx.vTipoTercero = d.tercero;
}

}  // namespace

const MenuModule& menuModule(std::string_view nombre) { return find(kModules, nombre); }
const MenuModule& subMenuModule(std::string_view nombre) { return find(kSubModules, nombre); }

void choose(ui::Form& menu, const MenuEntry& entry) {
  // The checks run in a fixed order, and each failing step returns before the later ones, so a
  // refused entry neither changes the session context nor writes an audit record. In-development
  // entries exit silently, before even the permission check.
  if (entry.enDesarrollo) return;
  // A permiso of 0 skips the check. Otherwise common::permitted decides, and a refusal ends the
  // call here.
  if (entry.permiso && !common::permitted(menu, entry.permiso)) return;
  common::SessionContext& ctx = common::context(menu.session());
  if (std::string_view text = refusal(ctx, entry.requisito); !text.empty())
    return ui::error(menu, std::string(text));
  // The document type is set before the pending-option branch, so an entry without an opener, such
  // as Órdenes de servicio técnico, still switches the context to OS once its checks pass.
  if (!entry.documento.tercero.empty()) setDocumentType(ctx, entry.documento);
  // Entries with no opener stop here, before auditing, so their accion text is never recorded.
  if (!entry.abrir) return common::pendingOption(menu);
  // Auditing happens after every check has passed and before the screen opens. Entries built with
  // only a caption and a permission have an empty accion and are not audited.
  if (!entry.accion.empty()) common::audit(ctx, entry.accion, entry.modulo, entry.afectado);
  // The opener receives the entry itself, so its titulo and documento reach the screen.
  entry.abrir(menu.session(), entry);
}

}  // namespace server
