-- Stored routines of a company database: the totals routines that the editors call after
-- every line change, so that a header total is always computed in one place.
-- Routine bodies go between DELIMITER lines, as in the mysql client.
--
-- Line prices include VAT. A line of numeric VAT class r splits its amount A into a base
-- A / (100 + r) * 100 and the VAT A - base; "Excluido" and "Excento" lines carry no VAT.
-- SubTotal (the base of the income, municipal and CREE withholdings) is the amount before
-- VAT of every line, Iva the base of the VAT withholding, Total what the customer pays:
-- withholdings are shown beside it and never taken off it. A document's routine reads the
-- running sums its lines keep (triggers.sql), so line 500 costs what line 1 does; the other
-- routines read the lines of one record through its key index.
-- Sums are kept as decimals, so a half cent rounds up as on paper, and Iva is what the
-- rounded Total leaves over the rounded SubTotal: the two always add up to the Total.

-- The movement, transfer, return and entry routines are created before their tables exist
-- (a routine names its tables only when it runs); the editors of those records call them.

DELIMITER $$

-- One line's share of its document's running sums (documentos_totales), added (pSigno 1) or
-- taken off (-1) by the triggers of documentos_detalle. Each share is the same exact decimal
-- whenever it is computed, so taking a line off leaves the sums as if it had never been there.
DROP PROCEDURE IF EXISTS suma_linea_documento$$
CREATE PROCEDURE suma_linea_documento(IN pSigno INT, IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50),
                                      IN pDocumento VARCHAR(2), IN pNumero INT, IN pPrecio DOUBLE,
                                      IN pPrecioConDescuento DOUBLE, IN pCantidad DOUBLE, IN pIva VARCHAR(20),
                                      IN pIpoConsumo DOUBLE, IN pCostoGravado DOUBLE, IN pCostoExcento DOUBLE,
                                      IN pCostoExcluido DOUBLE, IN pCostoIva DOUBLE, IN pCosto DOUBLE)
  MODIFIES SQL DATA
BEGIN
  DECLARE vCantidad, vMonto, vBase DECIMAL(40,10);
  SET vCantidad = CAST(pCantidad AS DECIMAL(40,10));
  SET vMonto = CAST(pPrecioConDescuento AS DECIMAL(40,10)) * vCantidad;
  -- A class that is not a number (empty, or typed by hand) counts as rate 0: a line is never
  -- refused for it.
  SET vBase = CASE WHEN pIva IN ('Excluido', 'Excento') THEN 0
                   WHEN pIva REGEXP '^[0-9]+([.][0-9]+)?$' THEN vMonto / (100 + CAST(pIva AS DECIMAL(10,4))) * 100
                   ELSE vMonto END;
  INSERT INTO documentos_totales
      (Empresa, Sucursal, Documento, Numero, Base, Excento, Excluido, IpoConsumo, Descuento, Monto,
       CostoGravado, CostoExcento, CostoExcluido, CostoIva, Costo)
    VALUES
      (pEmpresa, pSucursal, pDocumento, pNumero,
       pSigno * vBase,
       pSigno * IF(pIva = 'Excento', vMonto, 0),
       pSigno * IF(pIva = 'Excluido', vMonto, 0),
       pSigno * CAST(pIpoConsumo AS DECIMAL(40,10)) * vCantidad,
       pSigno * (CAST(pPrecio AS DECIMAL(40,10)) - CAST(pPrecioConDescuento AS DECIMAL(40,10))) * vCantidad,
       pSigno * vMonto,
       pSigno * CAST(pCostoGravado AS DECIMAL(40,10)) * vCantidad,
       pSigno * CAST(pCostoExcento AS DECIMAL(40,10)) * vCantidad,
       pSigno * CAST(pCostoExcluido AS DECIMAL(40,10)) * vCantidad,
       pSigno * CAST(pCostoIva AS DECIMAL(40,10)) * vCantidad,
       pSigno * CAST(pCosto AS DECIMAL(40,10)) * vCantidad)
    ON DUPLICATE KEY UPDATE
      Base = Base + VALUES(Base), Excento = Excento + VALUES(Excento), Excluido = Excluido + VALUES(Excluido),
      IpoConsumo = IpoConsumo + VALUES(IpoConsumo), Descuento = Descuento + VALUES(Descuento),
      Monto = Monto + VALUES(Monto), CostoGravado = CostoGravado + VALUES(CostoGravado),
      CostoExcento = CostoExcento + VALUES(CostoExcento), CostoExcluido = CostoExcluido + VALUES(CostoExcluido),
      CostoIva = CostoIva + VALUES(CostoIva), Costo = Costo + VALUES(Costo);
END$$

-- Documents whose lines were stored before the running sums existed get theirs, once, whole.
DROP PROCEDURE IF EXISTS prepara_totales_documentos$$
CREATE PROCEDURE prepara_totales_documentos()
  MODIFIES SQL DATA
BEGIN
  DECLARE vFin INT DEFAULT 0;
  DECLARE vEmpresa, vSucursal VARCHAR(50);
  DECLARE vDocumento VARCHAR(2);
  DECLARE vNumero INT;
  DECLARE vIva VARCHAR(20);
  DECLARE vPrecio, vPrecioConDescuento, vCantidad, vIpo, vCg, vCe, vCx, vCi, vCosto DOUBLE;
  DECLARE lineas CURSOR FOR
    SELECT d.Empresa, d.Sucursal, d.Documento, d.Numero, d.Precio, d.PrecioConDescuento, d.Cantidad, d.Iva,
           d.IpoConsumo, d.CostoGravado, d.CostoExcento, d.CostoExcluido, d.CostoIva, d.Costo
      FROM documentos_detalle d
      LEFT JOIN documentos_totales t ON t.Empresa = d.Empresa AND t.Sucursal = d.Sucursal
                                     AND t.Documento = d.Documento AND t.Numero = d.Numero
      WHERE t.Numero IS NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vFin = 1;
  START TRANSACTION;
  OPEN lineas;
  leer: LOOP
    FETCH lineas INTO vEmpresa, vSucursal, vDocumento, vNumero, vPrecio, vPrecioConDescuento, vCantidad, vIva,
                      vIpo, vCg, vCe, vCx, vCi, vCosto;
    IF vFin = 1 THEN LEAVE leer; END IF;
    CALL suma_linea_documento(1, vEmpresa, vSucursal, vDocumento, vNumero, vPrecio, vPrecioConDescuento,
                              vCantidad, vIva, vIpo, vCg, vCe, vCx, vCi, vCosto);
  END LOOP;
  CLOSE lineas;
  COMMIT;
END$$

-- Reads the document's running sums (one row) and writes its header; no row means no lines.
DROP PROCEDURE IF EXISTS totaliza_documentos$$
CREATE PROCEDURE totaliza_documentos(IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50),
                                     IN pDocumento VARCHAR(2), IN pNumero INT)
  MODIFIES SQL DATA
BEGIN
  DECLARE vBase, vSubTotal, vExcento, vExcluido, vIpo, vDescuento, vTotal DECIMAL(40,10) DEFAULT 0;
  DECLARE vCostoGravado, vCostoExcento, vCostoExcluido, vCostoIva, vCostoTotal DECIMAL(40,10) DEFAULT 0;

  SELECT Base, Excento, Excluido, IpoConsumo, Descuento, Monto, CostoGravado, CostoExcento, CostoExcluido,
         CostoIva, Costo
    INTO vBase, vExcento, vExcluido, vIpo, vDescuento, vTotal,
         vCostoGravado, vCostoExcento, vCostoExcluido, vCostoIva, vCostoTotal
    FROM documentos_totales
    WHERE Empresa = pEmpresa AND Sucursal = pSucursal AND Documento = pDocumento AND Numero = pNumero;

  SET vSubTotal = ROUND(vBase + vExcento + vExcluido, 2);
  SET vTotal = ROUND(vTotal, 2);

  UPDATE documentos_maestro SET
      SubTotal = vSubTotal,
      Descuento = ROUND(vDescuento, 2),
      Iva = vTotal - vSubTotal,
      Excento = ROUND(vExcento, 2),
      Excluido = ROUND(vExcluido, 2),
      IpoConsumo = ROUND(vIpo, 2),
      Total = vTotal,
      CostoGravado = ROUND(vCostoGravado, 2),
      CostoExcento = ROUND(vCostoExcento, 2),
      CostoExcluido = ROUND(vCostoExcluido, 2),
      CostoIva = ROUND(vCostoIva, 2),
      CostoTotal = ROUND(vCostoTotal, 2),
      ValorUtilidad = ROUND(vSubTotal - (vCostoTotal - vCostoIva), 2),
      PorcentajeUtilidad = CASE WHEN vSubTotal = 0 THEN 0
                                ELSE ROUND((vSubTotal - (vCostoTotal - vCostoIva)) / vSubTotal * 100, 2) END
    WHERE Empresa = pEmpresa AND Sucursal = pSucursal AND Documento = pDocumento AND Numero = pNumero;
END$$

-- The totals of one record of a header table and its line table that have the same layout:
-- each line is worth its value column times its quantity column, VAT included and split by
-- its class. The table and column names are fixed texts of the routines below, never data.
DROP PROCEDURE IF EXISTS totaliza_registro$$
CREATE PROCEDURE totaliza_registro(IN pMaestro VARCHAR(64), IN pDetalle VARCHAR(64), IN pValor VARCHAR(64),
                                   IN pCantidad VARCHAR(64), IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50),
                                   IN pNumero INT)
  MODIFIES SQL DATA
BEGIN
  SET @vq_empresa = pEmpresa, @vq_sucursal = pSucursal, @vq_numero = pNumero;
  SET @vq_totales = CONCAT(
    'UPDATE ', pMaestro, ' m JOIN (SELECT',
    ' IFNULL(SUM(CASE WHEN Iva IN (''Excluido'', ''Excento'') THEN v',
    '  WHEN Iva REGEXP ''^[0-9]+([.][0-9]+)?$'' THEN v / (100 + CAST(Iva AS DECIMAL(10,4))) * 100 ELSE v END), 0) AS Base,',
    ' IFNULL(SUM(v), 0) AS Monto',
    ' FROM (SELECT Iva, CAST(', pValor, ' AS DECIMAL(40,10)) * CAST(', pCantidad, ' AS DECIMAL(40,10)) AS v',
    '  FROM ', pDetalle, ' WHERE Empresa = ? AND Sucursal = ? AND Numero = ?) l) t',
    ' SET m.SubTotal = ROUND(t.Base, 2), m.Iva = ROUND(t.Monto, 2) - ROUND(t.Base, 2), m.Total = ROUND(t.Monto, 2)',
    ' WHERE m.Empresa = ? AND m.Sucursal = ? AND m.Numero = ?');
  PREPARE totales FROM @vq_totales;
  EXECUTE totales USING @vq_empresa, @vq_sucursal, @vq_numero, @vq_empresa, @vq_sucursal, @vq_numero;
  DEALLOCATE PREPARE totales;
END$$

-- Entries, exits, adjustments and transfers are valued at cost (an adjustment by the
-- quantity it moved, which may be negative).
DROP PROCEDURE IF EXISTS totaliza_entradas$$
CREATE PROCEDURE totaliza_entradas(IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50), IN pNumero INT)
  MODIFIES SQL DATA
  CALL totaliza_registro('entradas_maestro', 'entradas_detalle', 'Costo', 'Cantidad', pEmpresa, pSucursal, pNumero)$$

DROP PROCEDURE IF EXISTS totaliza_salidas$$
CREATE PROCEDURE totaliza_salidas(IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50), IN pNumero INT)
  MODIFIES SQL DATA
  CALL totaliza_registro('salidas_maestro', 'salidas_detalle', 'Costo', 'Cantidad', pEmpresa, pSucursal, pNumero)$$

DROP PROCEDURE IF EXISTS totaliza_ajustes$$
CREATE PROCEDURE totaliza_ajustes(IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50), IN pNumero INT)
  MODIFIES SQL DATA
  CALL totaliza_registro('ajustes_maestro', 'ajustes_detalle', 'Costo', 'CantidadAjustada', pEmpresa, pSucursal,
                         pNumero)$$

DROP PROCEDURE IF EXISTS totaliza_traslados$$
CREATE PROCEDURE totaliza_traslados(IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50), IN pNumero INT)
  MODIFIES SQL DATA
  CALL totaliza_registro('traslados_maestro', 'traslados_detalle', 'Costo', 'Cantidad', pEmpresa, pSucursal, pNumero)$$

-- A return is valued at the prices of the lines it returns. How the returned document was
-- paid ("Credito" or "Efectivo") decides what the return settles, not its totals.
DROP PROCEDURE IF EXISTS totaliza_devoluciones$$
CREATE PROCEDURE totaliza_devoluciones(IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50), IN pNumero INT,
                                       IN pLiquidacion VARCHAR(20))
  MODIFIES SQL DATA
  CALL totaliza_registro('devoluciones_maestro', 'devoluciones_detalle', 'PrecioConDescuento', 'Cantidad', pEmpresa,
                         pSucursal, pNumero)$$

DROP PROCEDURE IF EXISTS totaliza_contabilidad$$
CREATE PROCEDURE totaliza_contabilidad(IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50), IN pNumero INT)
  MODIFIES SQL DATA
BEGIN
  DECLARE vDebitos, vCreditos DECIMAL(30,6) DEFAULT 0;
  SELECT IFNULL(SUM(Debito), 0), IFNULL(SUM(Credito), 0) INTO vDebitos, vCreditos
    FROM contabilidad_detalle
    WHERE Empresa = pEmpresa AND Sucursal = pSucursal AND Numero = pNumero;
  UPDATE contabilidad_maestro
    SET Debitos = ROUND(vDebitos, 2), Creditos = ROUND(vCreditos, 2), Diferencia = ROUND(vDebitos, 2) - ROUND(vCreditos, 2)
    WHERE Empresa = pEmpresa AND Sucursal = pSucursal AND Numero = pNumero;
END$$

-- Rebuilds the movements of one bank account and its balance from the cheques and deposits
-- paid into or out of it. varBANCO is the account's exact text, Banco-Numero, as cheques and
-- deposits name it: an account never takes another's movements. Rebuilds of one database run
-- one at a time, each in its own transaction, so a balance is the sum of its own rows only.
-- A source's time comes from its own header, of its company and branch. The accented texts of
-- this script reach the database's character set only through CONVERT.
DROP PROCEDURE IF EXISTS actualiza_bancos$$
CREATE PROCEDURE actualiza_bancos(IN varBANCO VARCHAR(100))
  MODIFIES SQL DATA
BEGIN
  DECLARE vCerrojo VARCHAR(64) DEFAULT CONCAT('actualiza_bancos.', MD5(DATABASE()));
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    DO RELEASE_LOCK(vCerrojo);
    RESIGNAL;
  END;
  IF IFNULL(GET_LOCK(vCerrojo, @@innodb_lock_wait_timeout), 0) = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Otra actualizacion de movimientos bancarios no ha terminado';
  END IF;
  -- Reading the cheques and deposits without locking them: payments go on during a rebuild.
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  DELETE FROM movimientos_bancarios WHERE Banco = varBANCO;
  INSERT INTO movimientos_bancarios
      (Estado, Empresa, Sucursal, Banco, Fecha, Hora, Descripcion, Valor, TipoDocumentoCruce,
       NumeroDocumentoCruce, FormaPago, Observaciones)
    SELECT i.Estado, i.Empresa, i.Sucursal, i.CuentaBanco, i.Fecha, IFNULL(c.Hora, d.Hora),
           CONCAT(CONVERT(CASE i.TipoDocumentoCruce WHEN 'CE' THEN 'Comprobante de Egreso'
                                                    WHEN 'CI' THEN 'Comprobante de Ingreso'
                                                    WHEN 'RV' THEN 'Remisión de venta'
                                                    ELSE 'Factura de venta' END USING latin1),
                  ' No. ', i.TipoDocumentoCruce, '-', i.NumeroDocumentoCruce),
           IF(i.TipoDocumentoCruce = 'CE', -i.Valor, i.Valor), i.TipoDocumentoCruce, i.NumeroDocumentoCruce,
           i.FormaPago, i.Observaciones
      FROM (SELECT Estado, Empresa, Sucursal, CuentaBanco, Fecha, ValorCheque AS Valor, TipoDocumentoCruce,
                   NumeroDocumentoCruce, 'Cheque' AS FormaPago,
                   CONCAT('Cheque No. ', NumeroCheque, ' ', BancoCheque) AS Observaciones
              FROM cheques WHERE CuentaBanco = varBANCO AND TipoDocumentoCruce IN ('CE', 'CI', 'RV', 'FV')
            UNION ALL
            SELECT Estado, Empresa, Sucursal, CuentaBanco, Fecha, ValorConsignacion, TipoDocumentoCruce,
                   NumeroDocumentoCruce, 'Consignacion', CONCAT('Consignacion No. ', IFNULL(NumeroConsignacion, ''))
              FROM consignaciones WHERE CuentaBanco = varBANCO AND TipoDocumentoCruce IN ('CE', 'CI', 'RV', 'FV')) i
      LEFT JOIN comprobantes_maestro c
        ON i.TipoDocumentoCruce IN ('CE', 'CI') AND c.Empresa = i.Empresa AND c.Sucursal = i.Sucursal
       AND c.Documento = i.TipoDocumentoCruce AND c.Numero = i.NumeroDocumentoCruce
      LEFT JOIN documentos_maestro d
        ON i.TipoDocumentoCruce IN ('RV', 'FV') AND d.Empresa = i.Empresa AND d.Sucursal = i.Sucursal
       AND d.Documento = i.TipoDocumentoCruce AND d.Numero = i.NumeroDocumentoCruce;
  UPDATE bancos
    SET Saldo = (SELECT IFNULL(ROUND(SUM(Valor), 2), 0) FROM movimientos_bancarios WHERE Banco = varBANCO)
    WHERE CONCAT(Banco, '-', Numero) = varBANCO;
  COMMIT;
  DO RELEASE_LOCK(vCerrojo);
END$$

DELIMITER ;
