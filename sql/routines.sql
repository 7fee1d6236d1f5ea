-- Stored routines of a company database: the totals routines that the editors call after
-- every line change, so that a header total is always computed in one place.
-- Routine bodies go between DELIMITER lines, as in the mysql client.
--
-- Line prices include VAT. A line of numeric VAT class r splits its amount A into a base
-- A / (100 + r) * 100 and the VAT A - base; "Excluido" and "Excento" lines carry no VAT.
-- SubTotal (the base of the income, municipal and CREE withholdings) is the amount before
-- VAT of every line, Iva the base of the VAT withholding, Total what the customer pays:
-- withholdings are shown beside it and never taken off it. Each routine reads the lines of
-- one document through its key index, so a long document costs one pass per call.
-- Sums are kept as decimals, so a half cent rounds up as on paper, and Iva is what the
-- rounded Total leaves over the rounded SubTotal: the two always add up to the Total.

DELIMITER $$

DROP PROCEDURE IF EXISTS totaliza_documentos$$
CREATE PROCEDURE totaliza_documentos(IN pEmpresa VARCHAR(50), IN pSucursal VARCHAR(50),
                                     IN pDocumento VARCHAR(2), IN pNumero INT)
  MODIFIES SQL DATA
BEGIN
  DECLARE vBase, vSubTotal, vExcento, vExcluido, vIpo, vDescuento, vTotal DECIMAL(30,6) DEFAULT 0;
  DECLARE vCostoGravado, vCostoExcento, vCostoExcluido, vCostoIva, vCostoTotal DECIMAL(30,6) DEFAULT 0;

  SELECT
      IFNULL(SUM(CASE WHEN Iva IN ('Excluido', 'Excento') THEN 0
                      ELSE PrecioConDescuento * Cantidad / (100 + CAST(Iva AS DECIMAL(10,4))) * 100 END), 0),
      IFNULL(SUM(CASE WHEN Iva = 'Excento' THEN PrecioConDescuento * Cantidad ELSE 0 END), 0),
      IFNULL(SUM(CASE WHEN Iva = 'Excluido' THEN PrecioConDescuento * Cantidad ELSE 0 END), 0),
      IFNULL(SUM(IpoConsumo * Cantidad), 0),
      IFNULL(SUM((Precio - PrecioConDescuento) * Cantidad), 0),
      IFNULL(SUM(PrecioConDescuento * Cantidad), 0),
      IFNULL(SUM(CostoGravado * Cantidad), 0),
      IFNULL(SUM(CostoExcento * Cantidad), 0),
      IFNULL(SUM(CostoExcluido * Cantidad), 0),
      IFNULL(SUM(CostoIva * Cantidad), 0),
      IFNULL(SUM(Costo * Cantidad), 0)
    INTO vBase, vExcento, vExcluido, vIpo, vDescuento, vTotal,
         vCostoGravado, vCostoExcento, vCostoExcluido, vCostoIva, vCostoTotal
    FROM documentos_detalle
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

DELIMITER ;
