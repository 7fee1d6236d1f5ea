#!/usr/bin/env python3
"""Writes the inventory templates of reports/Originales/: the four movement documents (entries,
exits, adjustments, transfers), the kardex, the inventory cost report, the stock report and
the product labels. Run it after changing this file and commit its output:

    python3 scripts/inventory_templates.py

The movement documents share one layout and differ in their tables, their title and their
line columns. The reports are fed by the screen's rows (no query of their own for the rows).
"""
from list_templates import (column, BLUE, GREY, LINE, PALE, WHITE, WIDTH, EMPRESA, attrs, band, column_cells,
                            column_titles, hiding_script, line, memo, page_footer, page_header, query,
                            report)

RED = 255
MONEY = "$ #,##0.00"
QUANTITY = "#,##0.00"


# Column titles on two lines where a column is narrower than its title.
def wrapped_titles(columns):
    return [m.replace('Height="18"', 'Height="30"', 1).replace('WordWrap="False"', 'WordWrap="True"', 1)
            for m in column_titles(columns)]


def red_when_negative():
    return [("Highlight.Font.Color", RED), ("Highlight.Font.Style", 1), ("Highlight.Condition", "Value < 0")]


# ---------------------------------------------------------------------------------------------
# Movement documents
# ---------------------------------------------------------------------------------------------

DOC_PARAMS = [("Empresa", "ftString", "<Empresa>"), ("Sucursal", "ftString", "<Sucursal>"),
              ("Numero", "ftInteger", "<Numero>")]

LOGO = ("qEmpresa", "Empresa", """
SELECT e.*, f.Imagen
FROM empresas e
LEFT JOIN fotografias f ON f.Enlace = e.NumeroIdentificacion AND f.Modulo = 'Empresas' AND f.Tipo = 'Logo'
WHERE e.RazonSocial = :Empresa
ORDER BY f.Id DESC
LIMIT 1""", [("Empresa", "ftString", "<Empresa>")])

SUCURSAL = ("qSucursal", "Sucursal", "SELECT * FROM sucursales\nWHERE Empresa = :Empresa AND Nombre = :Sucursal",
            DOC_PARAMS[:2])


def iva_text(field):
    return f'[IIF(ValidFloat(<Detalle."{field}">), <Detalle."{field}"> + \' %\', <Detalle."{field}">)]'



ENTRY_COLUMNS = [
    column("Plu", "Cód. Plu", "Plu", 90), column("Nombre", "Nombre", "Nombre", 280),
    column("Costo", "Costo", "Costo", 100, "haRight", MONEY), column("Iva", "Iva", "Iva", 60, "haCenter", text=iva_text("Iva")),
    column("Cantidad", "Cantidad", "Cantidad", 80, "haRight", QUANTITY),
    column("Subtotal", "Subtotal", "SubTotal", 130.4, "haRight", MONEY)]

ADJUSTMENT_COLUMNS = [
    column("Plu", "Cód. Plu", "Plu", 80), column("Nombre", "Nombre", "Nombre", 200), column("Bodega", "Bodega", "Bodega", 70),
    column("Costo", "Costo", "Costo", 80, "haRight", MONEY),
    column("Sistema", "Cantidad en sistema", "CantidadSistema", 75, "haRight", QUANTITY),
    column("Fisica", "Cantidad Física", "CantidadFisica", 75, "haRight", QUANTITY),
    column("Ajustada", "Cantidad Ajustada", "CantidadAjustada", 75, "haRight", QUANTITY),
    column("Subtotal", "Subtotal", "SubTotal", 85.4, "haRight", MONEY)]

TRANSFER_COLUMNS = [
    column("Plu", "Cód. Plu", "Plu", 80), column("Nombre", "Nombre", "Nombre", 220),
    column("Origen", "Origen", "BodegaOrigen", 95), column("Destino", "Destino", "BodegaDestino", 95),
    column("Costo", "Costo", "Costo", 80, "haRight", MONEY), column("Cantidad", "Cantidad", "Cantidad", 60, "haRight", QUANTITY),
    column("Subtotal", "Subtotal", "SubTotal", 110.4, "haRight", MONEY)]

# name, code, tables, quantity the subtotal multiplies, columns, what each Pos line says
MOVEMENTS = [
    ("Entrada de productos", "EP", "entradas", "Cantidad", ENTRY_COLUMNS,
     "[FormatFloat('#,##0.##', <Detalle.\"Cantidad\">)] x [FormatFloat('$ #,##0.00', <Detalle.\"Costo\">)]"),
    ("Salida de productos", "SP", "salidas", "Cantidad", ENTRY_COLUMNS,
     "[FormatFloat('#,##0.##', <Detalle.\"Cantidad\">)] x [FormatFloat('$ #,##0.00', <Detalle.\"Costo\">)]"),
    ("Ajuste de inventario", "AJ", "ajustes", "CantidadAjustada", ADJUSTMENT_COLUMNS,
     "Sistema [FormatFloat('#,##0.##', <Detalle.\"CantidadSistema\">)]  Físico "
     "[FormatFloat('#,##0.##', <Detalle.\"CantidadFisica\">)]  Ajuste "
     "[FormatFloat('#,##0.##', <Detalle.\"CantidadAjustada\">)]"),
    ("Traslado de productos", "TR", "traslados", "Cantidad", TRANSFER_COLUMNS,
     "[FormatFloat('#,##0.##', <Detalle.\"Cantidad\">)]: [Detalle.\"BodegaOrigen\"] a [Detalle.\"BodegaDestino\"]"),
]

# A letter page halved for "Media Carta", with the state stamp on what is not "Registrada".
HALF_PAGE_AND_STAMP = """procedure PaginaCartaOnBeforePrint(Sender: TfrxComponent);
begin
  if <Papel> = 'Media Carta' then
  begin
    PaginaCarta.PaperHeight := PaginaCarta.PaperHeight / 2;
    PaginaCarta.TopMargin := 6;
    PaginaCarta.BottomMargin := 6;
    SelloEstado.Top := 120;
  end;
end;

procedure SelloEstadoOnBeforePrint(Sender: TfrxComponent);
begin
  SelloEstado.Visible := <Maestro."Estado"> <> 'Registrada';
end;

begin

end."""

DOCUMENT_SCRIPT = """procedure ReporteOnStartReport(Sender: TfrxComponent);
begin
  if (<Papel> = 'Carta') or (<Papel> = 'Media Carta') then
  begin
    PaginaCarta.Visible := True;
    PaginaPos.Visible := False;
  end
  else if <Papel> = 'Pos' then
  begin
    PaginaCarta.Visible := False;
    PaginaPos.Visible := True;
  end;
end;

""" + HALF_PAGE_AND_STAMP

POS_WIDTH = 272.1


def page(name, width, height, margins, page_bands, extra=()):
    left, right, top, bottom = margins
    pairs = [("Name", name)] + list(extra) + [
        ("PaperWidth", width), ("PaperHeight", height), ("PaperSize", 256 if name != "PaginaCarta" else 1),
        ("LeftMargin", left), ("RightMargin", right), ("TopMargin", top), ("BottomMargin", bottom),
        ("ColumnWidth", "0"), ("ColumnPositions.Text", ""), ("HGuides.Text", ""), ("VGuides.Text", "")]
    body = "\n".join(page_bands)
    return f"  <TfrxReportPage {attrs(pairs)}>\n{body}\n  </TfrxReportPage>"


def picture(name, left, top, width, height, dataset, field, extra=()):
    pairs = [("Name", name), ("Left", left), ("Top", top), ("Width", width), ("Height", height),
             ("DataField", field), ("DataSetName", dataset), ("Center", "True"), ("KeepAspectRatio", "True")]
    return f"      <TfrxPictureView {attrs(pairs + list(extra))}/>"


def qr(name, left, top, size):
    pairs = [("Name", name), ("Left", left), ("Top", top), ("Width", size), ("Height", size), ("AutoSize", "False"),
             ("BarType", "bcCodeQR"), ("Expression", "<Barcode>"), ("Rotation", 0), ("ShowText", "False"),
             ("Zoom", 1)]
    return f"      <TfrxBarcode2DView {attrs(pairs)}/>"


def document_letter_page(title, columns):
    header = [
        picture("Logo", 0, 0, 110, 58, "Empresa", "Imagen", [("Stretched", "True")]),
        memo("EmpresaNombre", 120, 0, 400, 20, '[Empresa."RazonSocial"]', size=17, bold=True, color=BLUE),
        memo("EmpresaDatos", 120, 20, 400, 38,
             'NIT [Empresa."NumeroIdentificacion"] · Sucursal [Sucursal."Nombre"]\r\n'
             '[Sucursal."Direccion"] [Sucursal."Barrio"] · [Sucursal."Ciudad"]\r\n'
             'Tel. [Sucursal."TelefonoFijo"] [Sucursal."TelefonoMovil"] · [Empresa."CorreoElectronico"]',
             size=10, color=GREY, extra=[("LineSpacing", 0), ("GapY", 0)]),
        memo("MarcoDocumento", 530, 0, 210.4, 60, "", extra=[("Frame.Color", BLUE), ("Frame.Typ", 15)]),
        memo("TituloDocumento", 530, 0, 210.4, 17, title, bold=True, color=WHITE, fill=BLUE, align="haCenter"),
        memo("NumeroDocumento", 530, 17, 210.4, 20, 'No. [Maestro."Numero"]', size=17, bold=True, color=BLUE,
             align="haCenter"),
        memo("FechaDocumento", 530, 37, 210.4, 23,
             "Fecha: [FormatDateTime('dd/mm/yyyy', <Maestro.\"Fecha\">)]   "
             "Hora: [FormatDateTime('hh:nn', <Maestro.\"Hora\">)]", size=10, align="haCenter"),
        memo("MarcoDatos", 0, 62, WIDTH, 46, "", extra=[("Frame.Color", LINE), ("Frame.Typ", 15)]),
        memo("DatosEmpresa", 4, 64, 466, 14, 'Empresa: [Maestro."Empresa"]   Sucursal: [Maestro."Sucursal"]',
             bold=True),
        memo("DatosConcepto", 4, 78, 466, 28,
             'Concepto: [Maestro."Concepto"]\r\nEstado: [Maestro."Estado"]', size=10,
             extra=[("LineSpacing", 0), ("GapY", 0)]),
        memo("ProcesadoPor", 476, 64, 260, 42, 'Procesado por:\r\n[Maestro."NombreUsuario"]', size=10,
             extra=[("LineSpacing", 0), ("GapY", 0)]),
    ]
    summary = [
        qr("CodigoQR", 0, 4, 100),
        memo("Observaciones", 106, 4, 364, 13,
             "[IIF(<Maestro.\"Observaciones\"> <> '', 'Observaciones: ' + <Maestro.\"Observaciones\">, '')]",
             size=10, extra=[("StretchMode", "smActualHeight"), ("CanShrink", "True")]),
        memo("Items", 106, 20, 364, 14, "Items: [COUNT(Lineas)]", size=10, bold=True),
        memo("CodigoTexto", 106, 76, 364, 24, "[Barcode]", size=8, color=GREY,
             extra=[("StretchMode", "smActualHeight"), ("CanShrink", "True"), ("LineSpacing", 0)]),
        memo("SubtotalEtiqueta", 480, 4, 110, 15, "Subtotal"),
        memo("SubtotalValor", 590, 4, 150.4, 15, '[Maestro."SubTotal"]', align="haRight", fmt=MONEY),
        memo("IvaEtiqueta", 480, 19, 110, 15, "IVA"),
        memo("IvaValor", 590, 19, 150.4, 15, '[Maestro."Iva"]', align="haRight", fmt=MONEY),
        memo("TotalEtiqueta", 480, 36, 110, 22, "TOTAL", size=14, bold=True, color=WHITE, fill=BLUE),
        memo("TotalValor", 590, 36, 150.4, 22, '[Maestro."Total"]', size=14, bold=True, color=WHITE, fill=BLUE,
             align="haRight", fmt=MONEY),
    ]
    stamp = memo("SelloEstado", 110, 330, 520, 140, '[Maestro."Estado"]', size=104, bold=True, color=7566309,
                 align="haCenter", extra=[("Rotation", 30), ("WordWrap", "False"), ("Clipped", "False"),
                                          ("OnBeforePrint", "SelloEstadoOnBeforePrint")])
    bands = [
        band("TfrxPageHeader", "EncabezadoPagina", 20, 110, header),
        band("TfrxHeader", "EncabezadoLineas", 150, 30, wrapped_titles(columns), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Lineas", 190, 16, column_cells(columns, "Detalle"), DataSet="qDetalle",
             DataSetName="Detalle", RowCount="0", **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxReportSummary", "Totales", 400, 106, summary, Stretched="True"),
        page_footer("Documento impreso en:"),
        band("TfrxOverlay", "Sello", 900, 980, [stamp]),
    ]
    return page("PaginaCarta", "215.9", "279.4", ("10", "10", "10", "10"), bands,
                [("OnBeforePrint", "PaginaCartaOnBeforePrint")])


def document_pos_page(title, pos_line):
    w = POS_WIDTH
    keep = [("StretchMode", "smActualHeight"), ("CanShrink", "True")]
    title_band = [
        picture("LogoPos", 76, 0, 120, 60, "Empresa", "Imagen"),
        memo("EmpresaPos", 0, 62, w, 18, '[Empresa."RazonSocial"]', size=13, bold=True, align="haCenter", extra=keep),
        memo("EmpresaDatosPos", 0, 80, w, 30,
             'NIT [Empresa."NumeroIdentificacion"]\r\n[Sucursal."Direccion"] · [Sucursal."Ciudad"]', size=11,
             align="haCenter", extra=keep),
        memo("TituloPos", 0, 112, w, 18, title + ' No. [Maestro."Numero"]', size=12, bold=True, align="haCenter",
             extra=keep),
        memo("FechaPos", 0, 130, w, 14,
             "[FormatDateTime('dd/mm/yyyy', <Maestro.\"Fecha\">)] [FormatDateTime('hh:nn', <Maestro.\"Hora\">)]",
             size=11, align="haCenter", extra=keep),
        memo("DatosPos", 0, 144, w, 44,
             'Sucursal: [Maestro."Sucursal"]\r\nConcepto: [Maestro."Concepto"]   Estado: [Maestro."Estado"]\r\n'
             'Procesado por: [Maestro."NombreUsuario"]', size=11, extra=keep),
    ]
    lines = [
        memo("NombrePos", 0, 0, w, 14, '[Detalle."Plu"] [Detalle."Nombre"]', size=11, extra=keep),
        memo("CantidadPos", 0, 14, 170, 14, pos_line, size=11, color=GREY),
        memo("SubtotalPos", 170, 14, w - 170, 14, '[Detalle."SubTotal"]', size=11, align="haRight", fmt=MONEY),
    ]
    totals = [
        memo("TotalesPos", 0, 4, w, 44,
             "Subtotal: [FormatFloat('$ #,##0.00', <Maestro.\"SubTotal\">)]\r\n"
             "IVA: [FormatFloat('$ #,##0.00', <Maestro.\"Iva\">)]\r\n"
             "TOTAL: [FormatFloat('$ #,##0.00', <Maestro.\"Total\">)]", size=11, bold=True, align="haRight",
             extra=keep),
        memo("ItemsPos", 0, 50, w, 14, "Items: [COUNT(LineasPos)]", size=11, extra=keep),
        memo("ObservacionesPos", 0, 64, w, 14,
             "[IIF(<Maestro.\"Observaciones\"> <> '', 'Observaciones: ' + <Maestro.\"Observaciones\">, '')]",
             size=10, extra=keep),
        qr("CodigoQRPos", 76, 80, 120),
        memo("CodigoTextoPos", 0, 202, w, 24, "[Barcode]", size=8, color=GREY, align="haCenter", extra=keep),
    ]
    footer = [memo("ImpresoEnPos", 0, 2, w, 24, "Documento impreso en: [Distribuidor]", size=9, color=GREY,
                   align="haCenter", extra=keep)]
    bands = [
        band("TfrxReportTitle", "EncabezadoPos", 0, 190, title_band, Stretched="True"),
        band("TfrxMasterData", "LineasPos", 230, 30, lines, Stretched="True", DataSet="qDetalle",
             DataSetName="Detalle", RowCount="0"),
        band("TfrxReportSummary", "TotalesFinPos", 280, 228, totals, Stretched="True"),
        band("TfrxPageFooter", "PiePaginaPos", 560, 28, footer),
    ]
    return page("PaginaPos", "80", "330", ("4", "4", "5", "5"), bands,
                [("Visible", "False"), ("EndlessHeight", "True")])


def movement(name, code, tables, quantity, columns, pos_line):
    maestro = ("qMaestro", "Maestro", f"""
SELECT m.*, u.Nombre AS NombreUsuario
FROM {tables}_maestro m
LEFT JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario
WHERE m.Empresa = :Empresa AND m.Sucursal = :Sucursal AND m.Numero = :Numero
LIMIT 1""", DOC_PARAMS)
    detalle = ("qDetalle", "Detalle", f"""
SELECT d.*, ROUND(d.Costo * d.{quantity}, 2) AS SubTotal
FROM {tables}_detalle d
WHERE d.Empresa = :Empresa AND d.Sucursal = :Sucursal AND d.Numero = :Numero
ORDER BY d.Id""", DOC_PARAMS)
    pages = [document_letter_page(f"{name.upper()}", columns), document_pos_page(name, pos_line)]
    variables = ["Empresa", "Sucursal", "Documento", "Numero", "Barcode", "Distribuidor", "Papel"]
    report(name, [LOGO, SUCURSAL, maestro, detalle], variables, [], DOCUMENT_SCRIPT, pages)


# ---------------------------------------------------------------------------------------------
# Reports fed by their screen's rows
# ---------------------------------------------------------------------------------------------

def kardex():
    money, qty = MONEY, QUANTITY
    columns = [
        column("Fecha", "Fecha", "Fecha", 80, text="[FormatDateTime('dd/mm/yyyy', <stock.\"Fecha\">)]"),
        column("Documento", "Documento", "Documento", 95), column("Entradas", "Entrada", "Entradas", 80, "haRight", qty),
        column("CostoEntradas", "Costo Entrada", "CostoEntradas", 95, "haRight", money),
        column("Salidas", "Salida", "Salidas", 80, "haRight", qty),
        column("CostoSalidas", "Costo Salida", "CostoSalidas", 95, "haRight", money),
        column("Bodega", "Bodega", "Bodega", 130), column("Saldo", "Saldo", "Saldo", 85.4, "haRight", qty)]
    titles = [memo("Producto", 0, 0, WIDTH, 18, '[stock."Plu"] - [stock."Nombre"]', bold=True, color=BLUE, fill=PALE)]
    titles += [t.replace('Top="0"', 'Top="20"', 1) for t in column_titles(columns)]
    cells = column_cells(columns, "stock")
    cells[-1] = cells[-1].replace("<TfrxMemoView ", "<TfrxMemoView " + attrs(red_when_negative()) + " ", 1)

    def total(name, left, width, caption, expression, fmt=qty):
        return [memo(name + "Etiqueta", left, 4, width - 100, 16, caption, size=10, bold=True),
                memo(name, left + width - 100, 4, 100, 16, f"[{expression}]", size=10, bold=True, align="haRight",
                     fmt=fmt, extra=red_when_negative())]
    footer = (total("Operaciones", 0, 180, "Operaciones:", "COUNT(Movimientos)", "#,##0")
              + total("SaldoFinal", 180, 190, "Saldo Final:",
                      "SUM(<stock.\"Entradas\"> - <stock.\"Salidas\">, Movimientos)")
              + total("TotalEntradas", 370, 180, "Entradas:", "SUM(<stock.\"Entradas\">, Movimientos)")
              + total("TotalSalidas", 550, 190.4, "Salidas:", "SUM(<stock.\"Salidas\">, Movimientos)")
              + [memo("CostoActualEtiqueta", 0, 22, 560, 16, "Costo Actual de este Inventario:", size=10, bold=True,
                      align="haRight"),
                 memo("CostoActual", 560, 22, 180.4, 16,
                      "[SUM((<stock.\"Entradas\"> - <stock.\"Salidas\">) * <stock.\"CostoActual\">, Movimientos)]",
                      size=10, bold=True, align="haRight", fmt=money, extra=red_when_negative()),
                 line("ReglaProducto", 40)])
    script = hiding_script("<Saldos> <> 'Por transacción y producto'", ["TituloSaldo", "LineaSaldo"])
    bands = [
        page_header("Informe de kárdex de productos",
                    "Grupo: [Grupo]   Bodega: [Bodega]   Producto: [IIF(<Plu> = '%%', 'Todos', <Plu>)]"),
        band("TfrxGroupHeader", "GrupoProducto", 110, 38, titles, Condition='stock."Plu"', ReprintOnNewPage="True"),
        band("TfrxMasterData", "Movimientos", 160, 16, cells, DataSetName="stock", RowCount="0",
             **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxGroupFooter", "TotalesProducto", 190, 46, footer),
        page_footer("Documento impreso en:"),
    ]
    report("Kardex", [EMPRESA], ["Empresa", "Sucursal", "Distribuidor", "Grupo", "Bodega", "Plu", "Saldos"],
           bands, script)


def summary_line(name, top, caption, expression, fmt=MONEY, extra=()):
    return [memo(name + "Etiqueta", 0, top, 540, 18, caption, bold=True, fill=PALE, align="haRight"),
            memo(name, 540, top, 200.4, 18, f"[{expression}]", bold=True, fill=PALE, align="haRight", fmt=fmt,
                 extra=red_when_negative() + list(extra))]


def costo():
    columns = [
        column("Plu", "Plu", "Plu", 80), column("Nombre", "Producto", "Nombre", 270),
        column("CostoActual", "Costo unitario actual", "CostoActual", 95, "haRight", MONEY),
        column("Saldo", "Stock actual", "Saldo", 85, "haRight", QUANTITY),
        column("TotalCostoInventario", "Costo total", "TotalCostoInventario", 110, "haRight", MONEY),
        column("PrecioActual", "Precio unitario actual", "PrecioActual", 100.4, "haRight", MONEY)]
    cells = [c.replace("<TfrxMemoView ", "<TfrxMemoView " + attrs(red_when_negative()) + " ", 1)
             if 'Name="LineaSaldo"' in c or 'Name="LineaTotalCostoInventario"' in c else c
             for c in column_cells(columns, "costo")]
    totals = (summary_line("ValorCosto", 6, "Valor inventario a [FechaFinal] al costo :",
                           "SUM(<costo.\"TotalCostoInventario\">, Lineas)")
              + summary_line("ValorVenta", 26, "Valor inventario a [FechaFinal] a la venta :",
                             "SUM(<costo.\"PrecioActual\"> * <costo.\"Saldo\">, Lineas)"))
    bands = [
        page_header("Informe de costo de inventario",
                    "Grupo: [Grupo]   Bodega: [Bodega]   Producto: [IIF(<Plu> = '%%', 'Todos', <Plu>)]   "
                    "Del [FechaInicial] al [FechaFinal]"),
        band("TfrxHeader", "EncabezadoLineas", 110, 30, wrapped_titles(columns), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Lineas", 140, 16, cells, DataSetName="costo", RowCount="0",
             **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxReportSummary", "Resumen", 700, 46, totals),
        page_footer("Documento impreso en:"),
    ]
    variables = ["Empresa", "Sucursal", "Distribuidor", "Grupo", "Bodega", "Plu", "FechaInicial", "FechaFinal"]
    report("Informe de costo de inventario", [EMPRESA], variables, bands)


def existencias():
    columns = [
        column("Plu", "Código Plu", "Plu", 70), column("Nombre", "Nombre", "Nombre", 230), column("Grupo", "Grupo", "Grupo", 90),
        column("Stock", "Stock", "StockInformado", 70, "haRight", QUANTITY),
        column("Costo", "Costo", "Costo", 70, "haRight", MONEY),
        column("PrecioPublico", "Precio público", "PrecioPublico", 70, "haRight", MONEY),
        column("PrecioCredito", "Precio crédito", "PrecioCredito", 70, "haRight", MONEY),
        column("PrecioMayorista", "Precio mayorista", "PrecioMayorista", 70.4, "haRight", MONEY)]
    cells = [c.replace("<TfrxMemoView ", "<TfrxMemoView " + attrs(red_when_negative()) + " ", 1)
             if 'Name="LineaStock"' in c else c for c in column_cells(columns, "ConsultaExistencias")]
    row = '<ConsultaExistencias."{}">'
    totals = (summary_line("Productos", 6, "Productos:", "COUNT(Lineas)", "#,##0")
              + summary_line("Unidades", 26, "Unidades:", f"SUM({row.format('StockInformado')}, Lineas)", QUANTITY)
              + summary_line("ValorCosto", 46, "Valor al costo:",
                             f"SUM({row.format('StockInformado')} * {row.format('Costo')}, Lineas)")
              + summary_line("ValorVenta", 66, "Valor a precio público:",
                             f"SUM({row.format('StockInformado')} * {row.format('PrecioPublico')}, Lineas)"))
    script = hiding_script("<Permiso> <> 'VerCosto'",
                           ["TituloCosto", "LineaCosto", "ValorCostoEtiqueta", "ValorCosto"])
    bands = [
        page_header("Informe de existencias",
                    "Grupo: [Grupo]   Bodega: [Bodega]   Stock: [Stock]   Producto: [Plu]"),
        band("TfrxHeader", "EncabezadoLineas", 110, 30, wrapped_titles(columns), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Lineas", 140, 16, cells, DataSetName="ConsultaExistencias", RowCount="0",
             **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxReportSummary", "Resumen", 700, 86, totals),
        page_footer("Documento impreso en:"),
    ]
    variables = ["Empresa", "Sucursal", "Distribuidor", "Grupo", "Bodega", "Stock", "Plu", "Permiso"]
    report("Informe de existencias", [EMPRESA], variables, bands, script)


# ---------------------------------------------------------------------------------------------
# Labels: a 30-up US-letter sheet, 3 across and 10 down, each label 2 5/8 in x 1 in, with
# 3/16 in side margins, a 1/8 in gap between columns and 1/2 in top and bottom margins.
# ---------------------------------------------------------------------------------------------

PX_PER_IN = 96
MM_PER_IN = 25.4


def barcode(name, bar_type, expression):
    pairs = [("Name", name), ("Left", 6), ("Top", 20), ("Width", 150), ("Height", 56), ("BarType", bar_type),
             ("Expression", expression), ("AutoSize", "False"), ("ShowText", "True"), ("Rotation", 0), ("Zoom", 1)]
    return f"      <TfrxBarCodeView {attrs(pairs)}/>"


def etiquetas():
    label_w, label_h, gap = 2.625 * PX_PER_IN, 1 * PX_PER_IN, 0.125 * PX_PER_IN
    side, top = 3 / 16 * MM_PER_IN, 0.5 * MM_PER_IN
    label = [
        memo("Nombre", 6, 4, label_w - 12, 14, '[dTemp."Nombre"]', size=10, bold=True,
             extra=[("WordWrap", "False")]),
        barcode("BarrasEan", "bcCodeEAN13", '<dTemp."Ean13">'),
        barcode("BarrasPlu", "bcCode128", '<dTemp."Plu">'),
        memo("Precio", 160, 20, label_w - 166, 22, '[dTemp."PrecioPublico"]', size=14, bold=True, align="haRight",
             fmt="$ #,##0", extra=[("WordWrap", "False")]),
        memo("CodigoPrecio", 160, 42, label_w - 166, 16, '[dTemp."PrecioPublicoEncriptado"]', size=11,
             align="haRight", extra=[("WordWrap", "False")]),
        picture("FotoQR", 214, 60, 32, 32, "dTemp", "Imagen"),
        memo("Referencia", 6, 78, 200, 14, '[dTemp."Plu"]  [dTemp."Referencia"]', size=8, color=GREY,
             extra=[("WordWrap", "False")]),
    ]
    script = """procedure EtiquetaOnBeforePrint(Sender: TfrxComponent);
begin
  BarrasEan.Visible := <dTemp."Ean13"> <> '';
  BarrasPlu.Visible := <dTemp."Ean13"> = '';
end;

begin

end."""
    sheet_w = 215.9 - 2 * side
    bands = [band("TfrxMasterData", "Etiqueta", 20, label_h, label, DataSetName="dTemp", RowCount="0",
                  Columns=3, ColumnWidth=label_w, ColumnGap=gap, OnBeforePrint="EtiquetaOnBeforePrint")
             .replace(f'Width="{WIDTH}"', f'Width="{round(sheet_w * PX_PER_IN / MM_PER_IN, 2)}"', 1)]
    pages = [page("PaginaCarta", "215.9", "279.4", (f"{side:.4f}", f"{side:.4f}", f"{top}", f"{top}"), bands)]
    report("Etiquetas EAN", [], [], [], script, pages)


if __name__ == "__main__":
    for m in MOVEMENTS:
        movement(*m)
    kardex()
    costo()
    existencias()
    etiquetas()
