#!/usr/bin/env python3
"""Writes the receivables and payables reports of reports/Originales/ ("Cartera por cobrar",
"Cartera por pagar"): the open items grouped by third party, overdue ones in red, with the
balance of each third party and of the whole report. Their rows come from the screen. Run it
after changing this file and commit its output:

    python3 scripts/receivables_templates.py
"""
from inventory_templates import MONEY, RED, red_when_negative, wrapped_titles
from list_templates import (BLUE, EMPRESA, GREY, LINE, PALE, WIDTH, band, column, memo, page_footer,
                            page_header, report)

# name, title, row set, third party's caption
REPORTS = [("Cartera por cobrar", "Cartera por cobrar CXC", "cxc", "Cliente"),
           ("Cartera por pagar", "Cartera por pagar CXP", "cxp", "Proveedor")]

FILTROS = ("Tercero: [IIF(<Tercero> = '%%', 'Todos', <Tercero>)]   Vendedor: [IIF(<Vendedor> = '%%', 'Todos', "
           "<Vendedor>)]   Zona: [IIF(<Zona> = '%%', 'Todas', <Zona>)]")


def overdue(ds):
    return [("Highlight.Font.Color", RED), ("Highlight.Font.Style", 1),
            ("Highlight.Condition", f'<{ds}."DiasVencidos"> > 0')]


def columns(ds):
    def fecha(name, title, field):
        return column(name, title, field, 64, text=f"[FormatDateTime('dd/mm/yyyy', <{ds}.\"{field}\">)]")
    return [
        column("Documento", "Documento", "NumeroDocumento", 70), fecha("Fecha", "Fecha", "FechaDocumento"),
        fecha("Vence", "Vence", "FechaVencimiento"), column("Concepto", "Concepto", "TipoCredito", 120),
        column("Total", "Total", "TotalDocumento", 70, "haRight", MONEY),
        column("Credito", "Crédito", "ValorCredito", 70, "haRight", MONEY),
        column("Abonos", "Abonos", "ValorIngreso", 70, "haRight", MONEY),
        column("Devoluciones", "Devoluciones", "Devolucion", 70, "haRight", MONEY),
        column("Saldo", "Saldo", "Saldo", 72.4, "haRight", MONEY),
        column("Dias", "Días vencido", "DiasVencidos", 60, "haRight"),
    ]


def receivables(name, titulo, ds, rol):
    cols = columns(ds)
    cells, left = [], 0
    for c in cols:
        text = c.get("text", f'[{ds}."{c["field"]}"]')
        cells.append(memo("Linea" + c["name"], left, 0, c["width"], 16, text, size=10, align=c["align"],
                          fmt=c.get("fmt"), extra=[("WordWrap", "False")] + overdue(ds)))
        left += c["width"]
    tercero = [
        memo("TerceroNombre", 0, 0, 440, 18, f'{rol}: [{ds}."Tercero"] - [{ds}."Nombre"]', bold=True, color=BLUE,
             fill=PALE),
        memo("TerceroContacto", 440, 0, 300.4, 18, f'Tel. [{ds}."TelefonoFijo"] [{ds}."TelefonoMovil"]', size=9,
             color=GREY, fill=PALE, align="haRight"),
        memo("TerceroDireccion", 0, 18, WIDTH, 16,
             f'[{ds}."Direccion"] [{ds}."Barrio"] [{ds}."Ciudad"]   [{ds}."CorreoElectronico"]   '
             f'Vendedor: [{ds}."NombreVendedor"]', size=9, color=GREY),
    ] + [t.replace('Top="0"', 'Top="36"', 1) for t in wrapped_titles(cols)]

    def total(prefix, caption, band_name, top):
        return [memo(prefix + "Etiqueta", 0, top, 594, 18, caption, bold=True, fill=PALE, align="haRight"),
                memo(prefix + "Saldo", 594, top, 146.4, 18, f'[SUM(<{ds}."Saldo">, {band_name})]', bold=True,
                     fill=PALE, align="haRight", fmt=MONEY, extra=red_when_negative())]
    bands = [
        page_header(titulo, FILTROS),
        band("TfrxGroupHeader", "GrupoTercero", 110, 68, tercero, Condition=f'{ds}."Tercero"', KeepTogether="True"),
        band("TfrxMasterData", "Partidas", 190, 16, cells, DataSetName=ds, RowCount="0",
             **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxGroupFooter", "TotalTercero", 220, 24, total("TotalTercero", "Saldo del tercero:", "Partidas", 2)),
        band("TfrxReportSummary", "Resumen", 700, 24, total("TotalCartera", "Saldo total:", "Partidas", 4)),
        page_footer("Documento impreso en:"),
    ]
    report(name, [EMPRESA], ["Empresa", "Sucursal", "Distribuidor", "Tercero", "Vendedor", "Zona"], bands)


if __name__ == "__main__":
    for args in REPORTS:
        receivables(*args)
