#!/usr/bin/env python3
"""Writes reports/Originales/Informe de documentos.fr3, the documents report. Run it after
changing this file and commit its output:

    python3 scripts/documents_report_template.py

The screen hands its rows in as "Consulta"; their columns depend on the layout it was asked
for ("Opciones"), so the template holds one page per layout and shows only the asked one:
- "General": one row per document;
- "Con detalle": one row per document line (the document's columns repeated on each),
  numbered by "NumeroLinea" within its document, so that the document's totals count once;
- "Con gráficas": one row per day, month or year with Fecha, ValorCosto, ValorVenta and
  ValorUtilidad.
Without the cost permission ("Costos" = "No") the cost and profit columns and series are hidden.
"""
import re

from list_templates import (column, BLUE, GREY, LINE, PALE, WHITE, WIDTH, EMPRESA, attrs, band, column_cells,
                            column_titles, letter_page, line, memo, page_footer, page_header, report)

MONEY = "$ #,##0.00"
QUANTITY = "#,##0.##"
ROW = '<Consulta."{}">'
REGISTRADA = "<Consulta.\"Estado\"> = 'Registrada'"

FILTROS = ("[Documento] · Empresas: [Empresas] · Sucursales: [Sucursales] · Tercero: [Tercero] · "
           "Usuario: [Usuario] · Vendedor: [Vendedor] · Forma de pago: [FormaPago]")


# The shared page header and footer, their objects renamed for each page (names are unique in
# a report).
def renamed(xml, suffix):
    return re.sub(r'(?<= )Name="([^"]*)"', lambda m: f'Name="{m.group(1)}{suffix}"', xml)


def page(name, suffix, page_bands, subtitle=FILTROS):
    titulo = "Informe de [Documento]"
    first = renamed(page_header(titulo, subtitle), suffix)
    last = renamed(page_footer("Documento impreso en:"), suffix)
    return letter_page([first] + page_bands + [last]).replace('Name="PaginaCarta"', f'Name="{name}"', 1)



def total(name, left, width, expression, fmt=MONEY, top=4):
    return memo(name, left, top, width, 18, f"[{expression}]", size=10, bold=True, fill=PALE, align="haRight",
                fmt=fmt, extra=[("WordWrap", "False")])


def label(name, left, width, text, top=4):
    return memo(name, left, top, width, 18, text, size=10, bold=True, fill=PALE, extra=[("WordWrap", "False")])


FECHA = "[FormatDateTime('dd/mm/yyyy', <Consulta.\"Fecha\">)]"

GENERAL_COLUMNS = [
    column("GFecha", "Fecha", "Fecha", 56, text=FECHA),
    column("GNumero", "Número", "Numero", 44, "haRight"),
    column("GEstado", "Estado", "Estado", 58),
    column("GTercero", "Tercero", "Tercero", 60),
    column("GNombre", "Nombre", "NombreTercero", 100),
    column("GVendedor", "Vendedor", "NombreVendedor", 76),
    column("GSubTotal", "Subtotal", "SubTotal", 74, "haRight", MONEY),
    column("GIva", "IVA", "Iva", 62, "haRight", MONEY),
    column("GTotal", "Total", "Total", 76, "haRight", MONEY),
    column("GCosto", "Costo", "CostoTotal", 66, "haRight", MONEY),
    column("GUtilidad", "Utilidad", "ValorUtilidad", 68.4, "haRight", MONEY),
]


def left_of(columns, name):
    left = 0
    for c in columns:
        if c["name"] == name:
            return left, c["width"]
        left += c["width"]
    raise KeyError(name)


def general():
    sums = []
    for name, field in (("GSubTotal", "SubTotal"), ("GIva", "Iva"), ("GTotal", "Total"), ("GCosto", "CostoTotal"),
                        ("GUtilidad", "ValorUtilidad")):
        left, width = left_of(GENERAL_COLUMNS, name)
        sums.append(total("Suma" + name, left, width,
                          f"SUM(IIF({REGISTRADA}, {ROW.format(field)}, 0), Documentos)"))
    left, _ = left_of(GENERAL_COLUMNS, "GSubTotal")
    summary = [label("ResumenGeneral", 0, left,
                     "Documentos: [COUNT(Documentos)] · Totales de los registrados:")] + sums
    bands = [
        band("TfrxHeader", "TitulosGeneral", 110, 18, column_titles(GENERAL_COLUMNS), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Documentos", 140, 16, column_cells(GENERAL_COLUMNS, "Consulta"),
             DataSetName="Consulta", RowCount="0", **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxReportSummary", "ResumenPaginaGeneral", 700, 26, summary),
    ]
    return page("PaginaGeneral", "General", bands)


LINE_COLUMNS = [
    column("DCodigo", "Código", "Codigo", 110),
    column("DNombre", "Producto", "Nombre", 290),
    column("DCantidad", "Cantidad", "Cantidad", 80, "haRight", QUANTITY),
    column("DPrecio", "Precio", "PrecioConDescuento", 90, "haRight", MONEY),
    column("DCosto", "Costo", "Costo", 80, "haRight", MONEY),
    column("DValor", "Valor", "Valor", 90.4, "haRight", MONEY,
        text="[<Consulta.\"Cantidad\"> * <Consulta.\"PrecioConDescuento\">]"),
]


def detalle():
    documento = [
        memo("DocumentoNumero", 0, 4, 250, 18,
             "No. [Consulta.\"Numero\"] · " + FECHA + " · [Consulta.\"Estado\"]",
             bold=True, color=BLUE, fill=PALE, extra=[("WordWrap", "False")]),
        memo("DocumentoTercero", 260, 4, 280, 18, "[Consulta.\"Tercero\"] [Consulta.\"NombreTercero\"]",
             bold=True, fill=PALE, extra=[("WordWrap", "False")]),
        memo("DocumentoTotal", 540, 4, 200.4, 18, "Total: [Consulta.\"Total\"]", bold=True, fill=PALE,
             align="haRight", fmt=MONEY, extra=[("WordWrap", "False")]),
        memo("DocumentoVendedor", 0, 22, 740.4, 16,
             "Vendedor: [Consulta.\"NombreVendedor\"] · Procesado por: [Consulta.\"ProcesadoPor\"] · "
             "Subtotal: [FormatFloat('$ #,##0.00', <Consulta.\"SubTotal\">)] · "
             "IVA: [FormatFloat('$ #,##0.00', <Consulta.\"Iva\">)]", size=10, color=GREY,
             extra=[("WordWrap", "False")]),
    ] + [t.replace('Top="0"', 'Top="40"', 1) for t in column_titles(LINE_COLUMNS)]
    once = "IIF(({}) and (<Consulta.\"NumeroLinea\"> = 1), {}, 0)"
    value = "<Consulta.\"Cantidad\"> * <Consulta.\"PrecioConDescuento\">"
    dleft, dwidth = left_of(LINE_COLUMNS, "DValor")
    summary = [
        label("ResumenDetalle", 0, 540, "Documentos: [SUM(IIF(<Consulta.\"NumeroLinea\"> = 1, 1, 0), LineasDetalle)]"
              " · Líneas: [COUNT(LineasDetalle)] · Total de los registrados:"),
        total("SumaDetalleTotal", 540, 200.4, f"SUM({once.format(REGISTRADA, ROW.format('Total'))}, LineasDetalle)"),
        label("ResumenDetalleLineas", 0, dleft, "Valor de las líneas de los registrados:", top=24),
        total("SumaDetalleValor", dleft, dwidth, f"SUM(IIF({REGISTRADA}, {value}, 0), LineasDetalle)", top=24),
        label("ResumenDetalleCosto", 0, 540, "Costo total de los registrados:", top=44),
        total("SumaDetalleCosto", 540, 200.4,
              f"SUM({once.format(REGISTRADA, ROW.format('CostoTotal'))}, LineasDetalle)", top=44),
    ]
    key = "<Consulta.\"Empresa\"> + '|' + <Consulta.\"Sucursal\"> + '|' + IntToStr(<Consulta.\"Numero\">)"
    bands = [
        band("TfrxGroupHeader", "DocumentoDetalle", 110, 58, documento, Condition=key, KeepTogether="True"),
        band("TfrxMasterData", "LineasDetalle", 180, 16, column_cells(LINE_COLUMNS, "Consulta"),
             DataSetName="Consulta", RowCount="0", OnBeforePrint="LineasDetalleOnBeforePrint",
             **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxGroupFooter", "FinDocumento", 210, 8, [line("ReglaDocumento", 4, BLUE)]),
        band("TfrxReportSummary", "ResumenPaginaDetalle", 700, 66, summary),
    ]
    return page("PaginaDetalle", "Detalle", bands)


CHART_COLUMNS = [
    column("CFecha", "Fecha", "Fecha", 200.4,
        text="[IIF(<Agrupacion> = 'Por día', FormatDateTime('dd/mm/yyyy', <Consulta.\"Fecha\">), "
             "<Consulta.\"Fecha\">)]"),
    column("CCosto", "Costo", "ValorCosto", 180, "haRight", MONEY),
    column("CVenta", "Ventas", "ValorVenta", 180, "haRight", MONEY),
    column("CUtilidad", "Utilidad", "ValorUtilidad", 180, "haRight", MONEY),
]

SERIES = [("SerieCosto", "Bar", "ValorCosto", "Costo", 12566463),
          ("SerieVenta", "Bar", "ValorVenta", "Ventas", 7949855),
          ("SerieUtilidad", "Line", "ValorUtilidad", "Utilidad", 3381555)]


def chart(name, title, series):
    pairs = [("Name", name), ("Left", 0), ("Top", 0), ("Width", 740), ("Height", 320), ("DataSetName", "Consulta"),
             ("CategoryField", "Fecha"), ("Title", title), ("Font.Name", "Arial"),
             ("Font.Height", -9), ("Font.Color", 0)]
    items = "\n".join(
        f'        <TfrxChartSeries {attrs([("Name", n), ("Kind", k), ("ValueField", f), ("Legend", t), ("Color", c)])}/>'
        for n, k, f, t, c in series)
    return f"      <TfrxChartView {attrs(pairs)}>\n{items}\n      </TfrxChartView>"


def graficas():
    # Without costs a second chart of the sales alone takes the place of the full one.
    charts = [chart("Grafica", "Costo, ventas y utilidad", SERIES),
              chart("GraficaVentas", "Ventas", [("SerieSoloVentas",) + SERIES[1][1:]])]
    sums = [total("Suma" + c["name"], left_of(CHART_COLUMNS, c["name"])[0], c["width"],
                  f"SUM({ROW.format(c['field'])}, LineasGraficas)") for c in CHART_COLUMNS[1:]]
    bands = [
        band("TfrxReportTitle", "TituloGraficas", 110, 330, charts),
        band("TfrxHeader", "TitulosGraficas", 450, 18, column_titles(CHART_COLUMNS), ReprintOnNewPage="True"),
        band("TfrxMasterData", "LineasGraficas", 480, 16, column_cells(CHART_COLUMNS, "Consulta"),
             DataSetName="Consulta", RowCount="0", **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxReportSummary", "ResumenPaginaGraficas", 700, 26,
             [label("ResumenGraficas", 0, 200.4, "Totales:")] + sums),
    ]
    # The chart goes under the page header, not above it.
    return page("PaginaGraficas", "Graficas", bands, FILTROS + " · [Agrupacion]").replace(
        '<TfrxReportPage Name="PaginaGraficas"', '<TfrxReportPage Name="PaginaGraficas" TitleBeforeHeader="False"', 1)


COST_OBJECTS = ["TituloGCosto", "LineaGCosto", "SumaGCosto", "TituloGUtilidad", "LineaGUtilidad", "SumaGUtilidad",
                "TituloDCosto", "LineaDCosto", "ResumenDetalleCosto", "SumaDetalleCosto",
                "TituloCCosto", "LineaCCosto", "SumaCCosto", "TituloCUtilidad", "LineaCUtilidad", "SumaCUtilidad",
                "Grafica"]

# A document without lines comes as one row with empty line columns: its line stays blank.
LINE_CELLS = ["Linea" + c["name"] for c in LINE_COLUMNS]
LINE_SCRIPT = """procedure LineasDetalleOnBeforePrint(Sender: TfrxComponent);
begin
""" + "".join(f"  {n}.Visible := <Consulta.\"Id\"> > 0;\n" for n in LINE_CELLS if n != "LineaDCosto") + """  LineaDCosto.Visible := (<Consulta."Id"> > 0) and (<Costos> = 'Si');
end;

"""

SCRIPT = LINE_SCRIPT + """procedure ReporteOnStartReport(Sender: TfrxComponent);
begin
  PaginaGeneral.Visible := <Opciones> = 'General';
  PaginaDetalle.Visible := <Opciones> = 'Con detalle';
  PaginaGraficas.Visible := <Opciones> = 'Con gráficas';
  GraficaVentas.Visible := <Costos> <> 'Si';
  if <Costos> <> 'Si' then
  begin
""" + "".join(f"    {n}.Visible := False;\n" for n in COST_OBJECTS) + """  end;
end;

begin

end."""


def main():
    variables = ["Empresa", "Sucursal", "Empresas", "Sucursales", "Tercero", "Usuario", "Vendedor", "FormaPago",
                 "Documento", "Opciones", "Agrupacion", "Costos", "Distribuidor"]
    report("Informe de documentos", [EMPRESA], variables, [], SCRIPT, pages=[general(), detalle(), graficas()])


if __name__ == "__main__":
    main()
