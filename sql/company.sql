-- Tables of a company database, grouped by module. The database itself is created
-- latin1 / latin1_swedish_ci by the loader, and the tables inherit it.
-- Every statement may run again on each start.
--
-- Text columns are NOT NULL with an empty default so that searches over CONCAT of several
-- columns never meet a NULL. NULL is kept where absence means something: a user without
-- e-mail or password (imported users), a date not yet set.
--
-- City columns hold a whole entry of the city list ("MUNICIPIO - Departamento", up to 70
-- characters).

-- Which version of these scripts last ran here, so that a start runs them only when they
-- changed.
CREATE TABLE IF NOT EXISTS version_esquema (
  Parte VARCHAR(20) NOT NULL,
  Huella VARCHAR(64) NOT NULL,
  PRIMARY KEY (Parte)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------
-- Users and permissions
-- ---------------------------------------------------------------------------------------

-- Copied to manager.usuarios by the triggers of triggers.sql, where the login finds them.
-- Clave holds an argon2id hash, never the password itself. BaseDeDatos is always this
-- database (the triggers set it).
CREATE TABLE IF NOT EXISTS usuarios (
  Id INT NOT NULL AUTO_INCREMENT,
  Cargo VARCHAR(20) NOT NULL DEFAULT '',
  NumeroIdentificacion VARCHAR(20) NOT NULL,
  Nombre VARCHAR(50) NOT NULL DEFAULT '',
  Direccion VARCHAR(50) NOT NULL DEFAULT '',
  Barrio VARCHAR(20) NOT NULL DEFAULT '',
  Ciudad VARCHAR(80) NOT NULL DEFAULT '',
  TelefonoFijo VARCHAR(20) NOT NULL DEFAULT '',
  TelefonoMovil VARCHAR(20) NOT NULL DEFAULT '',
  CorreoElectronico VARCHAR(50) NULL DEFAULT NULL,
  Clave VARCHAR(255) NULL DEFAULT NULL,
  Perfil VARCHAR(30) NOT NULL DEFAULT '',
  BaseDeDatos VARCHAR(64) NOT NULL DEFAULT '',
  Activo SMALLINT NOT NULL DEFAULT 1,
  Empresa VARCHAR(50) NOT NULL DEFAULT '',
  Sucursal VARCHAR(50) NOT NULL DEFAULT '',
  Alta DATE NULL DEFAULT NULL,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_usuarios_identificacion (NumeroIdentificacion),
  UNIQUE KEY uk_usuarios_correo (CorreoElectronico)
) ENGINE=InnoDB;

-- One row per user (Usuario is usuarios.NumeroIdentificacion). Character k of Permisos
-- grants permission k when it is 1. Perfil is wide enough for every profile name.
CREATE TABLE IF NOT EXISTS permisos (
  Id INT NOT NULL AUTO_INCREMENT,
  Usuario VARCHAR(20) NOT NULL,
  Perfil VARCHAR(30) NOT NULL DEFAULT '',
  Permisos VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  UNIQUE KEY uk_permisos_usuario (Usuario)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------
-- Session register and audit trail
-- ---------------------------------------------------------------------------------------

-- One row per login. Activo holds True or False, Duracion hh:mm:ss once the session ends.
CREATE TABLE IF NOT EXISTS seguridad_registro (
  Registro INT NOT NULL AUTO_INCREMENT,
  NumeroIdentificacion VARCHAR(20) NOT NULL DEFAULT '',
  Login DATETIME NULL DEFAULT NULL,
  Logout DATETIME NULL DEFAULT NULL,
  Duracion VARCHAR(10) NOT NULL DEFAULT '',
  Activo VARCHAR(5) NOT NULL DEFAULT '',
  PRIMARY KEY (Registro),
  KEY ix_seguridad_registro_usuario (NumeroIdentificacion)
) ENGINE=InnoDB;

-- One row per recorded action, only ever inserted. Registro is the session row.
CREATE TABLE IF NOT EXISTS seguridad_auditoria (
  Id INT NOT NULL AUTO_INCREMENT,
  Registro INT NOT NULL,
  Fecha DATE NOT NULL,
  Hora TIME NOT NULL,
  NumeroIdentificacion VARCHAR(20) NOT NULL DEFAULT '',
  Nombre VARCHAR(50) NOT NULL DEFAULT '',
  Accion VARCHAR(255) NOT NULL DEFAULT '',
  ModuloAfectado VARCHAR(50) NOT NULL DEFAULT '',
  RegistroAfectado VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  KEY ix_seguridad_auditoria_registro (Registro),
  KEY ix_seguridad_auditoria_fecha (Fecha)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------
-- Companies and branches
-- ---------------------------------------------------------------------------------------

-- Other tables name a company by its RazonSocial, so it must be unique like the NIT
-- and the e-mail.
CREATE TABLE IF NOT EXISTS empresas (
  Id INT NOT NULL AUTO_INCREMENT,
  TipoIdentificacion VARCHAR(3) NOT NULL DEFAULT '',
  NumeroIdentificacion VARCHAR(20) NOT NULL,
  RazonSocial VARCHAR(50) NOT NULL,
  NombreLegal VARCHAR(50) NOT NULL DEFAULT '',
  Direccion VARCHAR(50) NOT NULL DEFAULT '',
  Barrio VARCHAR(20) NOT NULL DEFAULT '',
  Ciudad VARCHAR(80) NOT NULL DEFAULT '',
  TelefonoFijo VARCHAR(20) NOT NULL DEFAULT '',
  TelefonoMovil VARCHAR(20) NOT NULL DEFAULT '',
  SitioWeb VARCHAR(50) NOT NULL DEFAULT '',
  CorreoElectronico VARCHAR(50) NOT NULL,
  RegimenTributario VARCHAR(20) NOT NULL DEFAULT '',
  ActividadEconomica VARCHAR(5) NOT NULL DEFAULT '',
  ResolucionGranContribuyente VARCHAR(50) NOT NULL DEFAULT '',
  Iva VARCHAR(20) NOT NULL DEFAULT 'Incluido',
  RestringirExistencias TINYINT NOT NULL DEFAULT 0,
  TipoEmpresa VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  UNIQUE KEY uk_empresas_identificacion (NumeroIdentificacion),
  UNIQUE KEY uk_empresas_correo (CorreoElectronico),
  UNIQUE KEY uk_empresas_razon_social (RazonSocial)
) ENGINE=InnoDB;

-- Other tables name a branch by its Nombre together with the company (Empresa is the
-- RazonSocial). Two companies may each have a branch of the same name.
CREATE TABLE IF NOT EXISTS sucursales (
  Id INT NOT NULL AUTO_INCREMENT,
  Nombre VARCHAR(50) NOT NULL,
  Direccion VARCHAR(50) NOT NULL DEFAULT '',
  Barrio VARCHAR(20) NOT NULL DEFAULT '',
  Ciudad VARCHAR(80) NOT NULL DEFAULT '',
  TelefonoFijo VARCHAR(20) NOT NULL DEFAULT '',
  TelefonoMovil VARCHAR(20) NOT NULL DEFAULT '',
  CorreoElectronico VARCHAR(50) NOT NULL DEFAULT '',
  Empresa VARCHAR(50) NOT NULL,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_sucursales_empresa_nombre (Empresa, Nombre),
  KEY ix_sucursales_nombre (Nombre)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------
-- Images
-- ---------------------------------------------------------------------------------------

-- Every image of the system: product photos and QR images, company logos, user photos.
-- Enlace is the owner key (a Plu or a NumeroIdentificacion), Modulo the owner kind.
CREATE TABLE IF NOT EXISTS fotografias (
  Id INT NOT NULL AUTO_INCREMENT,
  Modulo VARCHAR(20) NOT NULL DEFAULT '',
  Enlace VARCHAR(20) NOT NULL DEFAULT '',
  Imagen LONGBLOB NULL,
  Tipo VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  KEY ix_fotografias_enlace (Enlace, Modulo, Tipo)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------
-- Warehouses, invoicing resolutions and products
-- ---------------------------------------------------------------------------------------

-- Each warehouse is also a quantity column of productos named after it, so names are
-- unique and never change once movements refer to them.
CREATE TABLE IF NOT EXISTS bodegas (
  Id INT NOT NULL AUTO_INCREMENT,
  Nombre VARCHAR(20) NOT NULL,
  Empresa VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  UNIQUE KEY uk_bodegas_nombre (Nombre)
) ENGINE=InnoDB;

-- Documents print the newest resolution (highest Id) of their company and branch.
-- Empresa is as wide as the RazonSocial it holds.
CREATE TABLE IF NOT EXISTS resoluciones (
  Id INT NOT NULL AUTO_INCREMENT,
  Empresa VARCHAR(50) NOT NULL DEFAULT '',
  Sucursal VARCHAR(50) NOT NULL DEFAULT 'Principal',
  Tipo VARCHAR(50) NOT NULL DEFAULT '',
  Numero VARCHAR(20) NOT NULL DEFAULT '',
  Fecha DATE NULL DEFAULT NULL,
  Prefijo VARCHAR(10) NOT NULL DEFAULT '',
  Desde INT NOT NULL DEFAULT 0,
  Hasta INT NOT NULL DEFAULT 0,
  Observaciones VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  KEY ix_resoluciones_empresa (Empresa, Sucursal)
) ENGINE=InnoDB;

-- The catalogue. Warehouses add their quantity columns after these at run time.
CREATE TABLE IF NOT EXISTS productos (
  Id INT NOT NULL AUTO_INCREMENT,
  Activo TINYINT NOT NULL DEFAULT 1,
  Plu VARCHAR(20) NOT NULL,
  CodigoBarras VARCHAR(13) NULL DEFAULT NULL,
  Referencia VARCHAR(10) NULL DEFAULT NULL,
  Nombre VARCHAR(50) NOT NULL,
  Marca VARCHAR(20) NOT NULL DEFAULT '',
  Fabricante VARCHAR(20) NOT NULL DEFAULT '',
  Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  Tipo VARCHAR(20) NOT NULL DEFAULT '',
  Grupo VARCHAR(50) NOT NULL DEFAULT '',
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  Iva VARCHAR(20) NOT NULL DEFAULT '',
  Descuento DOUBLE NOT NULL DEFAULT 0,
  Ipoconsumo DOUBLE NOT NULL DEFAULT 0,
  Costo DOUBLE NOT NULL DEFAULT 0,
  MargenPublico DOUBLE NOT NULL DEFAULT 0,
  MargenCredito DOUBLE NOT NULL DEFAULT 0,
  MargenMayorista DOUBLE NOT NULL DEFAULT 0,
  PrecioPublico DOUBLE NOT NULL DEFAULT 0,
  PrecioCredito DOUBLE NOT NULL DEFAULT 0,
  PrecioMayorista DOUBLE NOT NULL DEFAULT 0,
  StockMinimo DOUBLE NOT NULL DEFAULT 0,
  StockIdeal DOUBLE NOT NULL DEFAULT 0,
  StockMaximo DOUBLE NOT NULL DEFAULT 0,
  MostrarPublico TINYINT NOT NULL DEFAULT 1,
  ManejaStock TINYINT NOT NULL DEFAULT 1,
  Stock DOUBLE NOT NULL DEFAULT 0,
  CentroCosto VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  UNIQUE KEY uk_productos_plu (Plu),
  UNIQUE KEY uk_productos_codigo_barras (CodigoBarras),
  UNIQUE KEY uk_productos_referencia (Referencia),
  KEY ix_productos_nombre (Nombre)
) ENGINE=InnoDB;

-- Extra codes of a product: alternative bar codes, and serial numbers of single units
-- (Unico = 1) with the marks of the documents that received and issued them.
CREATE TABLE IF NOT EXISTS productos_codigos (
  Id INT NOT NULL AUTO_INCREMENT,
  Plu VARCHAR(20) NOT NULL,
  Codigo VARCHAR(50) NOT NULL,
  Unico TINYINT NOT NULL DEFAULT 0,
  Entrada VARCHAR(20) NOT NULL DEFAULT '',
  Salida VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  UNIQUE KEY uk_productos_codigos_codigo (Codigo),
  KEY ix_productos_codigos_plu (Plu)
) ENGINE=InnoDB;

-- Bill of materials: a product with rows here keeps no stock of its own.
CREATE TABLE IF NOT EXISTS componentes (
  Id INT NOT NULL AUTO_INCREMENT,
  Padre VARCHAR(20) NOT NULL,
  Hijo VARCHAR(20) NOT NULL,
  Nombre VARCHAR(100) NOT NULL DEFAULT '',
  Cantidad DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (Id),
  KEY ix_componentes_padre (Padre),
  KEY ix_componentes_hijo (Hijo)
) ENGINE=InnoDB;

-- Quantity price breaks of a product: a sales line whose quantity falls in [Minimo, Maximo]
-- takes PrecioPublico.
CREATE TABLE IF NOT EXISTS escalas (
  Id INT NOT NULL AUTO_INCREMENT,
  Plu VARCHAR(20) NOT NULL,
  Minimo DOUBLE NOT NULL DEFAULT 0,
  Maximo DOUBLE NOT NULL DEFAULT 0,
  PrecioPublico DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (Id),
  KEY ix_escalas_plu (Plu)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------
-- Third parties and banks
-- ---------------------------------------------------------------------------------------

-- Bank names offered by the third party editor and the cheque entry; no screen keeps them.
CREATE TABLE IF NOT EXISTS bancos_listado (
  Id INT NOT NULL AUTO_INCREMENT,
  Banco VARCHAR(50) NOT NULL,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_bancos_listado_banco (Banco)
) ENGINE=InnoDB;

INSERT IGNORE INTO bancos_listado (Banco) VALUES
  ('Banco de Bogotá'), ('Banco Popular'), ('Bancolombia'), ('Citibank'), ('Banco GNB Sudameris'),
  ('BBVA Colombia'), ('Itaú'), ('Scotiabank Colpatria'), ('Banco de Occidente'), ('Bancoldex'),
  ('Banco Caja Social'), ('Banco Agrario'), ('Banco Davivienda'), ('Banco AV Villas'),
  ('Banco W'), ('Bancamía'), ('Banco Pichincha'), ('Bancoomeva'), ('Banco Falabella'),
  ('Banco Finandina'), ('Banco Santander'), ('Banco Cooperativo Coopcentral'), ('Banco Serfinanza'),
  ('Lulo Bank'), ('Nu Colombia'), ('Nequi'), ('Daviplata');

-- The business's bank accounts, offered as destination of cheques and deposits; other rows
-- name an account as Banco + "-" + Numero.
CREATE TABLE IF NOT EXISTS bancos (
  Id INT NOT NULL AUTO_INCREMENT,
  Empresa VARCHAR(50) NOT NULL DEFAULT '',
  Sucursal VARCHAR(50) NOT NULL DEFAULT '',
  TipoCuenta VARCHAR(20) NOT NULL DEFAULT '',
  Numero VARCHAR(20) NOT NULL,
  Saldo DOUBLE NOT NULL DEFAULT 0,
  CuentaContable VARCHAR(20) NOT NULL DEFAULT '',
  Banco VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  UNIQUE KEY uk_bancos_numero (Numero),
  KEY ix_bancos_empresa_sucursal (Empresa, Sucursal)
) ENGINE=InnoDB;

-- Customers, suppliers and other persons. Documents store NumeroIdentificacion.
CREATE TABLE IF NOT EXISTS terceros (
  Id INT NOT NULL AUTO_INCREMENT,
  Activo TINYINT NOT NULL DEFAULT 1,
  Categoria VARCHAR(20) NOT NULL DEFAULT '',
  TipoIdentificacion VARCHAR(30) NOT NULL DEFAULT '',
  NumeroIdentificacion VARCHAR(20) NOT NULL,
  Nombre VARCHAR(50) NOT NULL DEFAULT '',
  Direccion VARCHAR(100) NOT NULL DEFAULT '',
  Barrio VARCHAR(50) NOT NULL DEFAULT '',
  Zona VARCHAR(20) NOT NULL DEFAULT '',
  Ciudad VARCHAR(80) NOT NULL DEFAULT '',
  TelefonoFijo VARCHAR(50) NOT NULL DEFAULT '',
  TelefonoMovil VARCHAR(20) NOT NULL DEFAULT '',
  CorreoElectronico VARCHAR(50) NOT NULL DEFAULT '',
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  Contacto VARCHAR(50) NOT NULL DEFAULT '',
  TipoEmpresa VARCHAR(20) NOT NULL DEFAULT '',
  Descuento DOUBLE NOT NULL DEFAULT 0,
  Asesor VARCHAR(50) NOT NULL DEFAULT '',
  CuentaBancaria VARCHAR(100) NOT NULL DEFAULT '',
  Cupo DOUBLE NOT NULL DEFAULT 0,
  CupoDisponible DOUBLE NOT NULL DEFAULT 0,
  Formapago VARCHAR(30) NOT NULL DEFAULT '',
  RegimenTributario VARCHAR(20) NOT NULL DEFAULT '',
  ReteFuente DOUBLE NOT NULL DEFAULT 0,
  ReteIca DOUBLE NOT NULL DEFAULT 0,
  ReteIva DOUBLE NOT NULL DEFAULT 0,
  ReteCree DOUBLE NOT NULL DEFAULT 0,
  Alta DATE NULL DEFAULT NULL,
  CodigoCIIU VARCHAR(20) NOT NULL DEFAULT '',
  Tarifa VARCHAR(20) NOT NULL DEFAULT '',
  Plazo INT NOT NULL DEFAULT 0,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_terceros_identificacion (NumeroIdentificacion),
  KEY ix_terceros_nombre (Nombre),
  KEY ix_terceros_correo (CorreoElectronico)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------
-- Sales and purchase documents
-- ---------------------------------------------------------------------------------------

-- One row per document of the seven commercial types (CT, PD, RV, FV, OC, RC, FC). The
-- column order matters: reports copy rows with SELECT * into tables of the same layout.
-- The link columns hold the numbers of the documents of the same chain, "0" when none.
CREATE TABLE IF NOT EXISTS documentos_maestro (
  Estado VARCHAR(20) NOT NULL DEFAULT 'Registrada',
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Documento VARCHAR(2) NOT NULL,
  Numero INT NOT NULL,
  Cotizacion VARCHAR(20) NOT NULL DEFAULT '0',
  Pedido VARCHAR(20) NOT NULL DEFAULT '0',
  Remision VARCHAR(20) NOT NULL DEFAULT '0',
  Factura VARCHAR(20) NOT NULL DEFAULT '0',
  FacturaProveedor VARCHAR(20) NOT NULL DEFAULT '0',
  OrdenCompra VARCHAR(20) NOT NULL DEFAULT '0',
  Compra VARCHAR(20) NOT NULL DEFAULT '0',
  Fecha DATE NULL DEFAULT NULL,
  Hora TIME NULL DEFAULT NULL,
  Vencimiento DATE NULL DEFAULT NULL,
  Usuario VARCHAR(20) NOT NULL DEFAULT '',
  Vendedor VARCHAR(20) NOT NULL DEFAULT '',
  Tercero VARCHAR(20) NOT NULL DEFAULT '',
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  SubTotal DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Descuento DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Iva DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Excento DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Excluido DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  IpoConsumo DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  ReteFuente DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  ReteIca DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  ReteIva DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  ReteCree DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Total DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Letras VARCHAR(255) NOT NULL DEFAULT '',
  CostoGravado DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  CostoExcento DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  CostoExcluido DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  CostoIva DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  CostoTotal DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  PorcentajeUtilidad DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  ValorUtilidad DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Efectivo DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Cambio DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Credito DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Cheque DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Tarjeta DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Consignacion DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Bono DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  ObservacionesFormaPago VARCHAR(255) NOT NULL DEFAULT '',
  CuentaBanco VARCHAR(50) NOT NULL DEFAULT '',
  AprobacionTarjeta VARCHAR(20) NOT NULL DEFAULT '',
  Contabilizado TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Sucursal, Documento, Numero),
  KEY ix_documentos_maestro_estado (Estado),
  KEY ix_documentos_maestro_fecha (Fecha),
  KEY ix_documentos_maestro_vencimiento (Vencimiento),
  KEY ix_documentos_maestro_usuario (Usuario),
  KEY ix_documentos_maestro_vendedor (Vendedor),
  KEY ix_documentos_maestro_tercero (Tercero)
) ENGINE=InnoDB;

-- One type's documents in the listing's order (company, branch, newest number first), so
-- that its first page is read straight from the index however many documents there are.
CREATE INDEX IF NOT EXISTS ix_documentos_maestro_listado
  ON documentos_maestro (Documento, Empresa, Sucursal, Numero DESC);

-- One row per product line; the lines of a document share its four key columns.
CREATE TABLE IF NOT EXISTS documentos_detalle (
  Id INT NOT NULL AUTO_INCREMENT,
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Documento VARCHAR(2) NOT NULL,
  Numero INT NOT NULL,
  Codigo VARCHAR(50) NOT NULL DEFAULT '',
  Plu VARCHAR(20) NOT NULL DEFAULT '',
  Nombre VARCHAR(100) NOT NULL DEFAULT '',
  Cantidad DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Costo DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Precio DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Descuento DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  PrecioConDescuento DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Iva VARCHAR(20) NOT NULL DEFAULT '',
  IpoConsumo DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  CostoGravado DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  CostoExcluido DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  CostoExcento DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  CostoIva DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Tipo VARCHAR(20) NOT NULL DEFAULT '',
  Bodega VARCHAR(20) NOT NULL DEFAULT '',
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  KEY ix_documentos_detalle_documento (Empresa, Sucursal, Documento, Numero),
  KEY ix_documentos_detalle_codigo (Codigo),
  KEY ix_documentos_detalle_plu (Plu),
  KEY ix_documentos_detalle_bodega (Bodega),
  KEY ix_documentos_detalle_iva (Iva)
) ENGINE=InnoDB;

-- Cheques received on sales and given on purchases; the number is unique over the table.
-- CuentaBanco holds a company account as Banco-Numero or a third party's CuentaBancaria,
-- so it is as wide as the longer of them.
CREATE TABLE IF NOT EXISTS cheques (
  Id INT NOT NULL AUTO_INCREMENT,
  Estado VARCHAR(20) NOT NULL DEFAULT 'Pendiente',
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Fecha DATE NULL DEFAULT NULL,
  BancoCheque VARCHAR(50) NOT NULL DEFAULT '',
  CuentaCheque VARCHAR(20) NOT NULL DEFAULT '',
  NumeroCheque VARCHAR(20) NOT NULL,
  ValorCheque DOUBLE NOT NULL DEFAULT 0,
  FechaCheque DATE NULL DEFAULT NULL,
  TipoDocumentoCruce VARCHAR(2) NOT NULL DEFAULT '',
  NumeroDocumentoCruce INT NOT NULL DEFAULT 0,
  CuentaBanco VARCHAR(100) NOT NULL DEFAULT '',
  Tipo VARCHAR(20) NOT NULL DEFAULT '',
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  UNIQUE KEY uk_cheques_numero (NumeroCheque),
  KEY ix_cheques_documento (Empresa, Sucursal, TipoDocumentoCruce, NumeroDocumentoCruce),
  KEY ix_cheques_estado (Estado)
) ENGINE=InnoDB;

-- Bank deposits and transfers, like cheques; the reference is unique over the table.
CREATE TABLE IF NOT EXISTS consignaciones (
  Id INT NOT NULL AUTO_INCREMENT,
  Estado VARCHAR(20) NOT NULL DEFAULT 'Pendiente',
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Fecha DATE NULL DEFAULT NULL,
  NumeroConsignacion VARCHAR(20) NULL,
  ValorConsignacion DOUBLE NOT NULL DEFAULT 0,
  FechaConsignacion DATE NULL DEFAULT NULL,
  TipoDocumentoCruce VARCHAR(2) NOT NULL DEFAULT '',
  NumeroDocumentoCruce INT NOT NULL DEFAULT 0,
  CuentaBanco VARCHAR(100) NOT NULL DEFAULT '',
  Tipo VARCHAR(20) NOT NULL DEFAULT '',
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  UNIQUE KEY uk_consignaciones_numero (NumeroConsignacion),
  KEY ix_consignaciones_documento (Empresa, Sucursal, TipoDocumentoCruce, NumeroDocumentoCruce),
  KEY ix_consignaciones_estado (Estado)
) ENGINE=InnoDB;

-- The running sums of each document's lines, kept by the triggers of documentos_detalle in
-- exact decimals, so that the totals routine reads one row however long the document is.
CREATE TABLE IF NOT EXISTS documentos_totales (
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Documento VARCHAR(2) NOT NULL,
  Numero INT NOT NULL,
  Base DECIMAL(40,10) NOT NULL DEFAULT 0,
  Excento DECIMAL(40,10) NOT NULL DEFAULT 0,
  Excluido DECIMAL(40,10) NOT NULL DEFAULT 0,
  IpoConsumo DECIMAL(40,10) NOT NULL DEFAULT 0,
  Descuento DECIMAL(40,10) NOT NULL DEFAULT 0,
  Monto DECIMAL(40,10) NOT NULL DEFAULT 0,
  CostoGravado DECIMAL(40,10) NOT NULL DEFAULT 0,
  CostoExcento DECIMAL(40,10) NOT NULL DEFAULT 0,
  CostoExcluido DECIMAL(40,10) NOT NULL DEFAULT 0,
  CostoIva DECIMAL(40,10) NOT NULL DEFAULT 0,
  Costo DECIMAL(40,10) NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Sucursal, Documento, Numero)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------
-- Inventory movement documents
-- ---------------------------------------------------------------------------------------

-- The concepts a movement document or voucher offers, per document code. A code that has
-- none gets a starting set, so that a new company can record its first entry at once.
CREATE TABLE IF NOT EXISTS conceptos (
  Id INT NOT NULL AUTO_INCREMENT,
  Nombre VARCHAR(50) NOT NULL,
  Documento VARCHAR(2) NOT NULL,
  Mostrar TINYINT(1) NOT NULL DEFAULT 1,
  PRIMARY KEY (Id),
  KEY ix_conceptos_documento (Documento)
) ENGINE=InnoDB;

INSERT INTO conceptos (Nombre, Documento, Mostrar)
  SELECT n.Nombre, n.Documento, 1
    FROM (SELECT 'Inventario inicial' AS Nombre, 'EP' AS Documento
          UNION ALL SELECT 'Entrada general', 'EP'
          UNION ALL SELECT 'Salida general', 'SP'
          UNION ALL SELECT 'Consumo interno', 'SP'
          UNION ALL SELECT 'Averías', 'SP'
          UNION ALL SELECT 'Conteo físico', 'AJ'
          UNION ALL SELECT 'Traslado', 'TR') n
    WHERE NOT EXISTS (SELECT 1 FROM conceptos c WHERE c.Documento = n.Documento);

-- Entries (EP), exits (SP), adjustments (AJ) and transfers (TR) share one header layout.
-- Sucursal and Concepto are as wide as the names they hold.
CREATE TABLE IF NOT EXISTS entradas_maestro (
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Numero INT NOT NULL,
  Estado VARCHAR(20) NOT NULL DEFAULT 'Registrada',
  Concepto VARCHAR(50) NOT NULL DEFAULT 'Seleccione',
  Usuario VARCHAR(20) NOT NULL DEFAULT '',
  Fecha DATE NULL DEFAULT NULL,
  Hora TIME NULL DEFAULT NULL,
  SubTotal DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Iva DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Total DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Empresa, Sucursal, Numero),
  KEY ix_entradas_maestro_estado (Estado),
  KEY ix_entradas_maestro_fecha (Fecha)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS salidas_maestro LIKE entradas_maestro;
CREATE TABLE IF NOT EXISTS ajustes_maestro LIKE entradas_maestro;
CREATE TABLE IF NOT EXISTS traslados_maestro LIKE entradas_maestro;

-- Codigo is the code as typed, as wide as the extra codes it may be.
CREATE TABLE IF NOT EXISTS entradas_detalle (
  Id INT NOT NULL AUTO_INCREMENT,
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Numero INT NOT NULL,
  Codigo VARCHAR(50) NOT NULL DEFAULT '',
  Plu VARCHAR(20) NOT NULL DEFAULT '',
  Nombre VARCHAR(50) NOT NULL DEFAULT '',
  Bodega VARCHAR(20) NOT NULL DEFAULT '',
  Cantidad DOUBLE NOT NULL DEFAULT 0,
  Costo DOUBLE NOT NULL DEFAULT 0,
  Iva VARCHAR(20) NOT NULL DEFAULT '',
  Tipo VARCHAR(20) NOT NULL DEFAULT '',
  Observaciones VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  KEY ix_entradas_detalle_documento (Empresa, Sucursal, Numero),
  KEY ix_entradas_detalle_plu (Plu),
  KEY ix_entradas_detalle_codigo (Codigo)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS salidas_detalle LIKE entradas_detalle;

CREATE TABLE IF NOT EXISTS ajustes_detalle (
  Id INT NOT NULL AUTO_INCREMENT,
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Numero INT NOT NULL,
  Codigo VARCHAR(50) NOT NULL DEFAULT '',
  Plu VARCHAR(20) NOT NULL DEFAULT '',
  Nombre VARCHAR(50) NOT NULL DEFAULT '',
  Bodega VARCHAR(20) NOT NULL DEFAULT '',
  CantidadSistema DOUBLE NOT NULL DEFAULT 0,
  CantidadFisica DOUBLE NOT NULL DEFAULT 0,
  CantidadAjustada DOUBLE NOT NULL DEFAULT 0,
  Costo DOUBLE NOT NULL DEFAULT 0,
  Iva VARCHAR(20) NOT NULL DEFAULT '',
  Tipo VARCHAR(20) NOT NULL DEFAULT '',
  Observaciones VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  KEY ix_ajustes_detalle_documento (Empresa, Sucursal, Numero),
  KEY ix_ajustes_detalle_plu (Plu)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS traslados_detalle (
  Id INT NOT NULL AUTO_INCREMENT,
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Numero INT NOT NULL,
  Codigo VARCHAR(50) NOT NULL DEFAULT '',
  Plu VARCHAR(20) NOT NULL DEFAULT '',
  Nombre VARCHAR(50) NOT NULL DEFAULT '',
  BodegaOrigen VARCHAR(20) NOT NULL DEFAULT '',
  BodegaDestino VARCHAR(20) NOT NULL DEFAULT '',
  Cantidad DOUBLE NOT NULL DEFAULT 0,
  Costo DOUBLE NOT NULL DEFAULT 0,
  Iva VARCHAR(20) NOT NULL DEFAULT '',
  Tipo VARCHAR(20) NOT NULL DEFAULT '',
  Observaciones VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  KEY ix_traslados_detalle_documento (Empresa, Sucursal, Numero),
  KEY ix_traslados_detalle_plu (Plu)
) ENGINE=InnoDB;

-- How many labels of each product the next label print makes.
ALTER TABLE productos ADD COLUMN IF NOT EXISTS CantidadEtiquetas INT NOT NULL DEFAULT 0;

-- ---------------------------------------------------------------------------------------
-- Returns
-- ---------------------------------------------------------------------------------------

-- A return crosses one sales or purchase document of its company and branch and moves its
-- lines back; the inventory reports read them with the other movements.
CREATE TABLE IF NOT EXISTS devoluciones_maestro (
  Id INT NOT NULL AUTO_INCREMENT,
  Estado VARCHAR(20) NOT NULL DEFAULT 'Registrada',
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Numero INT NOT NULL,
  Concepto VARCHAR(50) NOT NULL DEFAULT '',
  Usuario VARCHAR(20) NOT NULL DEFAULT '',
  SubTotal DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Iva DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Total DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Fecha DATE NULL DEFAULT NULL,
  Hora TIME NULL DEFAULT NULL,
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  TipoDocumentoCruce VARCHAR(2) NOT NULL DEFAULT '',
  NumeroDocumentoCruce INT NOT NULL DEFAULT 0,
  Contabilizado TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_devoluciones_maestro_numero (Empresa, Sucursal, Numero),
  KEY ix_devoluciones_maestro_cruce (Empresa, Sucursal, TipoDocumentoCruce, NumeroDocumentoCruce),
  KEY ix_devoluciones_maestro_fecha (Fecha)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS devoluciones_detalle (
  Id INT NOT NULL AUTO_INCREMENT,
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Numero INT NOT NULL,
  Codigo VARCHAR(50) NOT NULL DEFAULT '',
  Plu VARCHAR(20) NOT NULL DEFAULT '',
  Nombre VARCHAR(100) NOT NULL DEFAULT '',
  Cantidad DOUBLE NOT NULL DEFAULT 0,
  Precio DOUBLE NOT NULL DEFAULT 0,
  Costo DOUBLE NOT NULL DEFAULT 0,
  Descuento DOUBLE NOT NULL DEFAULT 0,
  PrecioConDescuento DOUBLE NOT NULL DEFAULT 0,
  Iva VARCHAR(20) NOT NULL DEFAULT '',
  IpoConsumo DOUBLE NOT NULL DEFAULT 0,
  CostoGravado DOUBLE NOT NULL DEFAULT 0,
  CostoExcluido DOUBLE NOT NULL DEFAULT 0,
  CostoExcento DOUBLE NOT NULL DEFAULT 0,
  CostoIva DOUBLE NOT NULL DEFAULT 0,
  Tipo VARCHAR(20) NOT NULL DEFAULT '',
  Bodega VARCHAR(20) NOT NULL DEFAULT '',
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  KEY ix_devoluciones_detalle_documento (Empresa, Sucursal, Numero),
  KEY ix_devoluciones_detalle_plu (Plu)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------------------
-- Cash vouchers, cost centres
-- ---------------------------------------------------------------------------------------

-- Money leaving (CE) or entering (CI) outside a sales or purchase document. Numbers run per
-- company, branch and code. Cruzado starts "No": the open-items computations expect it.
CREATE TABLE IF NOT EXISTS comprobantes_maestro (
  Id INT NOT NULL AUTO_INCREMENT,
  Estado VARCHAR(20) NOT NULL DEFAULT 'Registrada',
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Documento VARCHAR(2) NOT NULL,
  Numero INT NOT NULL,
  Fecha DATE NULL DEFAULT NULL,
  Hora TIME NULL DEFAULT NULL,
  Usuario VARCHAR(50) NOT NULL DEFAULT '',
  Tercero VARCHAR(20) NOT NULL DEFAULT '',
  Concepto VARCHAR(50) NOT NULL DEFAULT 'Seleccione',
  Observaciones VARCHAR(255) NOT NULL DEFAULT '',
  Cruzado VARCHAR(2) NOT NULL DEFAULT 'No',
  Descuento DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Total DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Efectivo DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Cheque DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Credito DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Tarjeta DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Consignacion DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Bono DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  ObservacionesFormaPago VARCHAR(255) NOT NULL DEFAULT '',
  Cambio DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  CuentaBanco VARCHAR(50) NOT NULL DEFAULT '',
  AprobacionTarjeta VARCHAR(20) NOT NULL DEFAULT '',
  Naturaleza VARCHAR(3) NOT NULL DEFAULT '',
  Contabilizado TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_comprobantes_maestro_numero (Empresa, Sucursal, Documento, Numero),
  KEY ix_comprobantes_maestro_listado (Documento, Empresa, Sucursal, Numero),
  KEY ix_comprobantes_maestro_tercero (Tercero),
  KEY ix_comprobantes_maestro_fecha (Fecha)
) ENGINE=InnoDB;

-- One row per document a voucher settles; only rows in state "Registrada" count as payments.
CREATE TABLE IF NOT EXISTS comprobantes_detalle_cartera (
  Id INT NOT NULL AUTO_INCREMENT,
  Empresa VARCHAR(50) NOT NULL,
  Sucursal VARCHAR(50) NOT NULL,
  Documento VARCHAR(2) NOT NULL,
  Numero INT NOT NULL,
  TipoDocumentoCruce VARCHAR(2) NOT NULL DEFAULT '',
  NumeroDocumentoCruce INT NOT NULL DEFAULT 0,
  Descripcion VARCHAR(50) NOT NULL DEFAULT '',
  SaldoActual DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Valor DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  NuevoSaldo DOUBLE(100,2) NOT NULL DEFAULT 0.00,
  Estado VARCHAR(20) NOT NULL DEFAULT 'Registrada',
  PRIMARY KEY (Id),
  KEY ix_comprobantes_detalle_cartera_comprobante (Empresa, Sucursal, Documento, Numero),
  KEY ix_comprobantes_detalle_cartera_cruce (Empresa, Sucursal, TipoDocumentoCruce, NumeroDocumentoCruce, Estado)
) ENGINE=InnoDB;

-- The concepts of a voucher decide its nature; a code that has none gets these.
INSERT INTO conceptos (Nombre, Documento, Mostrar)
  SELECT n.Nombre, n.Documento, 1
    FROM (SELECT 'Prestamos' AS Nombre, 'CE' AS Documento
          UNION ALL SELECT 'Anticipos', 'CE'
          UNION ALL SELECT 'Gastos', 'CE'
          UNION ALL SELECT 'Otros', 'CE') n
    WHERE NOT EXISTS (SELECT 1 FROM conceptos c WHERE c.Documento = n.Documento);
INSERT INTO conceptos (Nombre, Documento, Mostrar)
  SELECT n.Nombre, n.Documento, 1
    FROM (SELECT 'Cartera ventas' AS Nombre, 'CI' AS Documento
          UNION ALL SELECT 'Anticipos', 'CI'
          UNION ALL SELECT 'Prestamos', 'CI') n
    WHERE NOT EXISTS (SELECT 1 FROM conceptos c WHERE c.Documento = n.Documento);

-- Cost centres; products name one by Codigo. ClaseCC holds a class account's whole
-- description, longer than twenty characters for some classes.
CREATE TABLE IF NOT EXISTS centros_costo (
  Id INT NOT NULL AUTO_INCREMENT,
  Empresa VARCHAR(50) NOT NULL DEFAULT '',
  Sucursal VARCHAR(50) NOT NULL DEFAULT '',
  Codigo VARCHAR(20) NOT NULL,
  Nombre VARCHAR(50) NOT NULL DEFAULT '',
  Responsable VARCHAR(50) NOT NULL DEFAULT 'Ninguno',
  ClaseCC VARCHAR(100) NOT NULL DEFAULT '',
  FechaInicio DATE NULL DEFAULT NULL,
  FechaFinal DATE NULL DEFAULT NULL,
  PRIMARY KEY (Id),
  UNIQUE KEY uk_centros_costo_codigo (Codigo)
) ENGINE=InnoDB;

-- The chart of accounts (loaded with the chart itself); bank accounts and cost centres name
-- its accounts by number, cost centres a class-level account by its description.
CREATE TABLE IF NOT EXISTS puc (
  Id INT NOT NULL AUTO_INCREMENT,
  Cuenta VARCHAR(12) NOT NULL,
  Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  Nivel VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  UNIQUE KEY uk_puc_cuenta (Cuenta)
) ENGINE=InnoDB;

-- The movements of bank accounts as actualiza_bancos last rebuilt them from the cheques and
-- deposits; Banco holds the account's text (Banco-Numero), so each account's rows are its own
-- and a rebuild replaces only them.
CREATE TABLE IF NOT EXISTS movimientos_bancarios (
  Id INT NOT NULL AUTO_INCREMENT,
  Estado VARCHAR(20) NULL DEFAULT NULL,
  Empresa VARCHAR(50) NULL DEFAULT NULL,
  Sucursal VARCHAR(50) NULL DEFAULT NULL,
  Banco VARCHAR(100) NULL DEFAULT NULL,
  Fecha DATE NULL DEFAULT NULL,
  Hora TIME NULL DEFAULT NULL,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  Valor DOUBLE(100,2) NULL DEFAULT NULL,
  TipoDocumentoCruce VARCHAR(2) NULL DEFAULT NULL,
  NumeroDocumentoCruce INT NULL DEFAULT NULL,
  FormaPago VARCHAR(20) NULL DEFAULT NULL,
  Observaciones VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (Id),
  KEY ix_movimientos_bancarios_cuenta (Banco, Fecha, Hora)
) ENGINE=InnoDB;
