#!/usr/bin/env python3
"""Writes the product analysis templates of reports/Originales/: products sold, bought and of a
supplier (a detail of document lines, then totals per product, group and, for sales, brand and
maker), and products out of stock or running out. Their rows come from the screen. Run it after
changing this file and commit its output:

    python3 scripts/product_report_templates.py
"""
from inventory_templates import MONEY, QUANTITY, red_when_negative, wrapped_titles
from list_templates import (BLUE, EMPRESA, column, attrs, LINE, PALE, WIDTH, band, column_cells, hiding_script, memo,
                            page_footer, page_header, report)

TOTAL_ROW = {"Frame.Color": LINE, "Frame.Typ": "8"}

# The product's code, as the screen answers it: "%%" for every product.
PLU = "[IIF(<Plu> = '%%', 'Todos', <Plu>)]"
TERCERO = "[IIF(<Tercero> = '%%', 'Todos', <Tercero>)]"
VENDEDOR = "[IIF(<Vendedor> = '%%', 'Todos', <Vendedor>)]"

# name, caption, title, quantity column, row set, filter line, variables besides the common ones
MOVEMENTS = {
    "Informe de productos vendidos": {
        "titulo": "Productos vendidos", "cantidad": "Salidas", "dataset": "VentaProductos",
        "tercero": ("Cliente", "Tercero"),
        "filtros": "Del [Desde] al [Hasta]   Producto: " + PLU + "   Grupo: [Grupo]   Marca: [Marca]   "
                   "Fabricante: [Fabricante]   Bodega: [Bodega]   Cliente: " + TERCERO + "   Vendedor: " + VENDEDOR +
                   "   Forma de pago: [FormaPago]",
        "variables": ["Grupo", "Bodega", "Plu", "Tercero", "Desde", "Hasta", "FormaPago", "Marca", "Fabricante",
                      "Vendedor", "Costos", "Permiso"],
        "totales": [("Producto", "producto"), ("Grupo", "grupo"), ("Marca", "marca"), ("Fabricante", "fabricante")],
        "oculta": "(<Costos> = 'Sin costos') or (<Permiso> <> 'VerCosto')",
    },
    "Informe de productos comprados": {
        "titulo": "Productos comprados", "cantidad": "Entradas", "dataset": "CompraProductos",
        "tercero": ("Proveedor", "Tercero"),
        "filtros": "Del [Desde] al [Hasta]   Producto: " + PLU + "   Grupo: [Grupo]   Bodega: [Bodega]   "
                   "Proveedor: " + TERCERO + "   Forma de pago: [FormaPago]",
        "variables": ["Grupo", "Bodega", "Plu", "Tercero", "Desde", "Hasta", "FormaPago", "Permiso"],
        "totales": [("Producto", "producto"), ("Grupo", "grupo")],
        "oculta": "<Permiso> <> 'VerCosto'",
    },
    "Informe de productos de proveedor": {
        "titulo": "Productos de proveedor", "cantidad": "Entradas", "dataset": "ProductosProveedor",
        "tercero": ("Proveedor", "NombreTercero"),
        "filtros": "Del [Desde] al [Hasta]   Producto: " + PLU + "   Grupo: [Grupo]   Bodega: [Bodega]   "
                   "Proveedor: " + TERCERO,
        "variables": ["Grupo", "Bodega", "Plu", "Tercero", "Desde", "Hasta", "Permiso"],
        "totales": [("Producto", "producto"), ("Grupo", "grupo")],
        "oculta": "<Permiso> <> 'VerCosto'",
    },
}


# The page header with room for two lines of filters.
def header(titulo, filtros):
    text = page_header(titulo, filtros)
    return (text.replace('Height="68"', 'Height="84"', 1)
            .replace('Name="Filtros" Left="0" Top="48" Width="740.4" Height="16"',
                     'Name="Filtros" Left="0" Top="48" Width="740.4" Height="32"', 1))


def detail_columns(analysis):
    cantidad, ds = analysis["cantidad"], analysis["dataset"]
    titulo_tercero, campo_tercero = analysis["tercero"]
    return [
        column("Fecha", "Fecha", "Fecha", 58, text=f"[FormatDateTime('dd/mm/yyyy', <{ds}.\"Fecha\">)]"),
        column("Documento", "Documento", "Documento", 62), column("Plu", "Plu", "Plu", 58),
        column("Nombre", "Producto", "Nombre", 158), column("Bodega", "Bodega", "Bodega", 62),
        column("Tercero", titulo_tercero, campo_tercero, 68),
        column("Cantidad", "Cantidad", cantidad, 54, "haRight", QUANTITY),
        column("Costo", "Costo", "Costo", 72, "haRight", MONEY),
        column("Precio", "Precio", "PrecioVenta", 72, "haRight", MONEY),
        column("Valor", "Valor", "Valor", 76.4, "haRight", MONEY,
            text=f"[<{ds}.\"PrecioVenta\"> * <{ds}.\"{cantidad}\">]"),
    ]


# The sums of a data band, under the columns they add up.
def sums(prefix, ds, band_name, cantidad, cost_of_rows, value_of_rows, count_caption):
    def cell(name, left, width, expression, fmt):
        return memo(prefix + name, left, 2, width, 18, f"[{expression}]", bold=True, fill=PALE, align="haRight",
                    fmt=fmt, extra=red_when_negative() + [("WordWrap", "False")])
    return [
        memo(prefix + "Cuenta", 0, 2, 480, 18, f"{count_caption} [COUNT({band_name})]", bold=True, fill=PALE),
        cell("Cantidad", 480, 100, f"SUM(<{ds}.\"{cantidad}\">, {band_name})", QUANTITY),
        cell("Costo", 580, 80, f"SUM({cost_of_rows}, {band_name})", MONEY),
        cell("Valor", 660, 80.4, f"SUM({value_of_rows}, {band_name})", MONEY),
    ]


def totals_section(key, label, cantidad, top):
    ds = "TotalesPor" + key
    if key == "Producto":
        keys = [column("Plu", "Plu", "Plu", 90), column("Nombre", "Producto", "Nombre", 390)]
    else:
        keys = [column(key, label.capitalize(), key, 480)]
    columns = keys + [column("Cantidad", "Cantidad", cantidad, 100, "haRight", QUANTITY),
                      column("Costo", "Costo", "Costo", 80, "haRight", MONEY),
                      column("Valor", "Valor", "PrecioVenta", 80.4, "haRight", MONEY)]
    prefix = "T" + key
    titles = [memo(prefix + "Titulo", 0, 8, WIDTH, 20, f"Totales por {label}", size=13, bold=True, color=BLUE)]
    titles += [t.replace('Top="0"', 'Top="30"', 1).replace('Name="Titulo', f'Name="{prefix}Titulo', 1)
               for t in wrapped_titles(columns)]
    cells = [c.replace('Name="Linea', f'Name="{prefix}Linea', 1) for c in column_cells(columns, ds)]
    data = prefix + "Lineas"
    return [
        band("TfrxHeader", prefix + "Encabezado", top, 60, titles, ReprintOnNewPage="True"),
        band("TfrxMasterData", data, top + 70, 16, cells, DataSetName=ds, RowCount="0", **TOTAL_ROW),
        band("TfrxFooter", prefix + "Pie", top + 90, 22,
             sums(prefix + "Suma", ds, data, cantidad, f"<{ds}.\"Costo\">", f"<{ds}.\"PrecioVenta\">", "Total:")),
    ]


def movement_report(name, analysis):
    ds, cantidad = analysis["dataset"], analysis["cantidad"]
    columns = detail_columns(analysis)
    bands = [
        header(analysis["titulo"], analysis["filtros"]),
        band("TfrxHeader", "EncabezadoLineas", 110, 30, wrapped_titles(columns), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Lineas", 150, 16, column_cells(columns, ds), DataSetName=ds, RowCount="0",
             **TOTAL_ROW),
        band("TfrxFooter", "PieLineas", 170, 22,
             sums("Suma", ds, "Lineas", cantidad, f"<{ds}.\"Costo\"> * <{ds}.\"{cantidad}\">",
                  f"<{ds}.\"PrecioVenta\"> * <{ds}.\"{cantidad}\">", "Líneas:")),
    ]
    top = 200
    for key, label in analysis["totales"]:
        bands += totals_section(key, label, cantidad, top)
        top += 120
    bands.append(page_footer("Documento impreso en:"))
    hidden = ["TituloCosto", "LineaCosto", "SumaCosto"]
    for key, _ in analysis["totales"]:
        hidden += [f"T{key}TituloCosto", f"T{key}LineaCosto", f"T{key}SumaCosto"]
    variables = ["Empresa", "Sucursal", "Distribuidor"] + analysis["variables"]
    report(name, [EMPRESA], variables, bands, hiding_script(analysis["oculta"], hidden))


# name, title
OUT_OF_STOCK = [("Informe de productos agotados", "Productos agotados"),
                ("Informe de productos proximos a agotarse", "Productos por agotarse")]


def out_of_stock(name, titulo):
    columns = [
        column("Plu", "Código Plu", "Plu", 65), column("Barras", "Código de barras", "CodigoBarras", 90),
        column("Referencia", "Referencia", "Referencia", 70), column("Nombre", "Nombre", "Nombre", 175),
        column("Marca", "Marca", "Marca", 75), column("Grupo", "Grupo", "Grupo", 75),
        column("Costo", "Costo", "Costo", 65, "haRight", MONEY),
        column("Precio", "Precio público", "PrecioPublico", 65, "haRight", MONEY),
        column("Stock", "Stock", "StockInformado", 60.4, "haRight", QUANTITY)]
    cells = [c.replace("<TfrxMemoView ", "<TfrxMemoView " + attrs(red_when_negative()) + " ", 1) if 'Name="LineaStock"' in c else c for c in column_cells(columns, "Consulta")]
    bands = [
        page_header(titulo, "Bodega: [Bodega]"),
        band("TfrxHeader", "EncabezadoLineas", 110, 30, wrapped_titles(columns), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Lineas", 150, 16, cells, DataSetName="Consulta", RowCount="0", **TOTAL_ROW),
        band("TfrxReportSummary", "Resumen", 700, 24,
             [memo("Total", 0, 6, WIDTH, 16, "Productos: [COUNT(Lineas)]", bold=True, fill=PALE)]),
        page_footer("Documento impreso en:"),
    ]
    script = hiding_script("<Permiso> <> 'VerCosto'", ["TituloCosto", "LineaCosto"])
    report(name, [EMPRESA], ["Empresa", "Sucursal", "Distribuidor", "Bodega", "Permiso"], bands, script)


if __name__ == "__main__":
    for report_name, report_analysis in MOVEMENTS.items():
        movement_report(report_name, report_analysis)
    for report_name, report_title in OUT_OF_STOCK:
        out_of_stock(report_name, report_title)
