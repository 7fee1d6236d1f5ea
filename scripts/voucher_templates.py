#!/usr/bin/env python3
"""Writes the cash voucher templates of reports/Originales/: the payment and receipt vouchers
("Comprobante de egreso", "Comprobante de ingreso") and the list of vouchers ("Informe de
comprobantes", fed by the list screen's rows). Run it after changing this file and commit its
output:

    python3 scripts/voucher_templates.py
"""
from inventory_templates import HALF_PAGE_AND_STAMP, LOGO, MONEY, SUCURSAL, page, picture, qr, wrapped_titles
from list_templates import (column, BLUE, GREY, LINE, PALE, WHITE, WIDTH, EMPRESA, band, column_cells, memo,
                            page_footer, page_header, report, summary)

VOUCHER_PARAMS = [("Empresa", "ftString", "<Empresa>"), ("Sucursal", "ftString", "<Sucursal>"),
                  ("Documento", "ftString", "<Documento>"), ("Numero", "ftInteger", "<Numero>")]


CROSSING_COLUMNS = [
    column("Cruce", "Documento cruce", "TipoDocumentoCruce", 120,
           text='[Detalle."TipoDocumentoCruce"]-[Detalle."NumeroDocumentoCruce"]'),
    column("Descripcion", "Descripción", "Descripcion", 230),
    column("SaldoActual", "Saldo actual", "SaldoActual", 130, "haRight", MONEY),
    column("Valor", "Valor abonado", "Valor", 130, "haRight", MONEY),
    column("NuevoSaldo", "Nuevo saldo", "NuevoSaldo", 130.4, "haRight", MONEY)]

BREAKDOWN = [("Efectivo", "Efectivo"), ("Cheque", "Cheque"), ("Credito", "Crédito"), ("Tarjeta", "Tarjeta"),
             ("Consignacion", "Consignación"), ("Bono", "Bono"), ("Cambio", "Cambio")]


def voucher(name, rol):
    title = name.upper()
    maestro = ("qMaestro", "Maestro", """
SELECT m.*, u.Nombre AS NombreUsuario, t.Nombre AS NombreTercero, t.Direccion AS DireccionTercero,
       t.Ciudad AS CiudadTercero, t.TelefonoFijo AS TelefonoTercero
FROM comprobantes_maestro m
LEFT JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario
LEFT JOIN terceros t ON t.NumeroIdentificacion = m.Tercero
WHERE m.Empresa = :Empresa AND m.Sucursal = :Sucursal AND m.Documento = :Documento AND m.Numero = :Numero
LIMIT 1""", VOUCHER_PARAMS)
    detalle = ("qDetalle", "Detalle", """
SELECT d.*
FROM comprobantes_detalle_cartera d
WHERE d.Empresa = :Empresa AND d.Sucursal = :Sucursal AND d.Documento = :Documento AND d.Numero = :Numero
ORDER BY d.Id""", VOUCHER_PARAMS)
    header = [
        picture("Logo", 0, 0, 110, 58, "Empresa", "Imagen", [("Stretched", "True")]),
        memo("EmpresaNombre", 120, 0, 400, 20, '[Empresa."RazonSocial"]', size=17, bold=True, color=BLUE),
        memo("EmpresaDatos", 120, 20, 400, 38,
             'NIT [Empresa."NumeroIdentificacion"] · Sucursal [Sucursal."Nombre"]\r\n'
             '[Sucursal."Direccion"] · [Sucursal."Ciudad"] · Tel. [Sucursal."TelefonoFijo"]',
             size=10, color=GREY, extra=[("LineSpacing", 0), ("GapY", 0)]),
        memo("MarcoDocumento", 510, 0, 230.4, 60, "", extra=[("Frame.Color", BLUE), ("Frame.Typ", 15)]),
        memo("TituloDocumento", 510, 0, 230.4, 17, title, bold=True, color=WHITE, fill=BLUE, align="haCenter"),
        memo("NumeroDocumento", 510, 17, 230.4, 20, 'No. [Maestro."Numero"]', size=17, bold=True, color=BLUE,
             align="haCenter"),
        memo("FechaDocumento", 510, 37, 230.4, 23,
             "Fecha: [FormatDateTime('dd/mm/yyyy', <Maestro.\"Fecha\">)]   "
             "Hora: [FormatDateTime('hh:nn', <Maestro.\"Hora\">)]", size=10, align="haCenter"),
        memo("MarcoDatos", 0, 64, WIDTH, 62, "", extra=[("Frame.Color", LINE), ("Frame.Typ", 15)]),
        memo("DatosTercero", 4, 66, 470, 58,
             f'{rol}: [Maestro."Tercero"] [Maestro."NombreTercero"]\r\n'
             '[Maestro."DireccionTercero"] [Maestro."CiudadTercero"] [Maestro."TelefonoTercero"]\r\n'
             'Concepto: [Maestro."Concepto"]', size=10, extra=[("LineSpacing", 0), ("GapY", 0)]),
        memo("ValorEtiqueta", 480, 66, 120, 22, "VALOR", size=13, bold=True, color=WHITE, fill=BLUE),
        memo("ValorDocumento", 600, 66, 136.4, 22, '[Maestro."Total"]', size=13, bold=True, color=WHITE, fill=BLUE,
             align="haRight", fmt=MONEY),
        memo("ProcesadoPor", 480, 92, 256.4, 32, 'Procesado por:\r\n[Maestro."NombreUsuario"]', size=10,
             extra=[("LineSpacing", 0), ("GapY", 0)]),
    ]
    left, formas = 0, []
    for field, caption in BREAKDOWN:
        formas.append(memo("Forma" + field, left, 4, 105.77, 28, f"{caption}\r\n[Maestro.\"{field}\"]", size=9,
                           align="haCenter", fmt=None,
                           extra=[("LineSpacing", 0), ("GapY", 0), ("Frame.Color", LINE), ("Frame.Typ", 15)])
                      .replace(f'[Maestro."{field}"]', f"[FormatFloat('$ #,##0.00', <Maestro.\"{field}\">)]"))
        left += 105.77
    cierre = formas + [
        memo("Observaciones", 0, 38, WIDTH, 14,
             "[IIF(<Maestro.\"Observaciones\"> <> '', 'Observaciones: ' + <Maestro.\"Observaciones\">, '')]",
             size=10, extra=[("StretchMode", "smActualHeight"), ("CanShrink", "True")]),
        qr("CodigoQR", 0, 58, 80),
        memo("CodigoTexto", 86, 118, 300, 20, "[Barcode]", size=8, color=GREY),
        memo("FirmaElabora", 400, 110, 160, 16, "Elaboró", size=10, align="haCenter",
             extra=[("Frame.Color", GREY), ("Frame.Typ", 4)]),
        memo("FirmaRecibe", 580, 110, 160.4, 16, "Recibió", size=10, align="haCenter",
             extra=[("Frame.Color", GREY), ("Frame.Typ", 4)]),
    ]
    stamp = memo("SelloEstado", 110, 330, 520, 140, '[Maestro."Estado"]', size=104, bold=True, color=7566309,
                 align="haCenter", extra=[("Rotation", 30), ("WordWrap", "False"), ("Clipped", "False"),
                                          ("OnBeforePrint", "SelloEstadoOnBeforePrint")])
    bands = [
        band("TfrxPageHeader", "EncabezadoPagina", 20, 130, header),
        band("TfrxHeader", "EncabezadoLineas", 170, 30, wrapped_titles(CROSSING_COLUMNS), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Lineas", 210, 16, column_cells(CROSSING_COLUMNS, "Detalle"), DataSet="qDetalle",
             DataSetName="Detalle", RowCount="0", **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxReportSummary", "Cierre", 400, 140, cierre, Stretched="True"),
        page_footer("Documento impreso en:"),
        band("TfrxOverlay", "Sello", 900, 980, [stamp]),
    ]
    pages = [page("PaginaCarta", "215.9", "279.4", ("10", "10", "10", "10"), bands,
                  [("OnBeforePrint", "PaginaCartaOnBeforePrint")])]
    variables = ["Empresa", "Sucursal", "Documento", "Numero", "Barcode", "Distribuidor", "Papel"]
    report(name, [LOGO, SUCURSAL, maestro, detalle], variables, [], HALF_PAGE_AND_STAMP, pages)


def informe():
    columns = [
        column("Estado", "Estado", "Estado", 70), column("Numero", "Número", "Numero", 55, "haRight"),
        column("Fecha", "Fecha", "Fecha", 70, text="[FormatDateTime('dd/mm/yyyy', <Comprobantes.\"Fecha\">)]"),
        column("Concepto", "Concepto", "Concepto", 95), column("Tercero", "Nit tercero", "Tercero", 80),
        column("NombreTercero", "Tercero", "NombreTercero", 150),
        column("Observaciones", "Observaciones", "Observaciones", 120),
        column("Total", "Total", "Total", 100.4, "haRight", MONEY)]
    bands = [
        page_header("[Titulo]"),
        band("TfrxHeader", "EncabezadoLineas", 100, 30, wrapped_titles(columns), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Lineas", 140, 16, column_cells(columns, "Comprobantes"), DataSetName="Comprobantes",
             RowCount="0", **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        summary("Comprobantes: [COUNT(Lineas)]   Valor total: "
                "[FormatFloat('$ #,##0.00', SUM(<Comprobantes.\"Total\">, Lineas))]"),
        page_footer("Documento impreso en:"),
    ]
    report("Informe de comprobantes", [EMPRESA], ["Empresa", "Sucursal", "Distribuidor", "Documento", "Titulo"],
           bands)


if __name__ == "__main__":
    voucher("Comprobante de egreso", "Proveedor")
    voucher("Comprobante de ingreso", "Cliente")
    informe()
