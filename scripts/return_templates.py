#!/usr/bin/env python3
"""Writes the return templates of reports/Originales/: the return itself ("Devolución", the
movement documents' layout with the crossed document and its third party) and the list's
report ("Informe de devoluciones", fed by the list's rows). Run it after changing this file
and commit its output:

    python3 scripts/return_templates.py
"""
from inventory_templates import (DOC_PARAMS, DOCUMENT_SCRIPT, LOGO, MONEY, QUANTITY, SUCURSAL,
                                 document_letter_page, document_pos_page, iva_text, wrapped_titles)
from list_templates import (EMPRESA, LINE, PALE, WIDTH, band, column, column_cells, memo, page_footer,
                            page_header, report)

RETURN_COLUMNS = [
    column("Plu", "Cód. Plu", "Plu", 90), column("Nombre", "Nombre", "Nombre", 250),
    column("Bodega", "Bodega", "Bodega", 90),
    column("Precio", "Precio", "PrecioConDescuento", 90, "haRight", MONEY),
    column("Iva", "Iva", "Iva", 50, "haCenter", text=iva_text("Iva")),
    column("Cantidad", "Cantidad", "Cantidad", 60, "haRight", QUANTITY),
    column("Subtotal", "Subtotal", "SubTotal", 110.4, "haRight", MONEY)]

POS_LINE = ("[FormatFloat('#,##0.##', <Detalle.\"Cantidad\">)] x "
            "[FormatFloat('$ #,##0.00', <Detalle.\"PrecioConDescuento\">)]")

# The crossed document and its third party, looked up in the return's own company and branch.
MAESTRO = ("qMaestro", "Maestro", """
SELECT m.*, u.Nombre AS NombreUsuario,
  CONCAT(m.TipoDocumentoCruce, '-', m.NumeroDocumentoCruce) AS DocumentoCruce,
  IFNULL(d.Tercero, '') AS Tercero, IFNULL(t.Nombre, '') AS NombreTercero
FROM devoluciones_maestro m
LEFT JOIN usuarios u ON u.NumeroIdentificacion = m.Usuario
LEFT JOIN documentos_maestro d ON d.Empresa = m.Empresa AND d.Sucursal = m.Sucursal
  AND d.Documento = m.TipoDocumentoCruce AND d.Numero = m.NumeroDocumentoCruce
LEFT JOIN terceros t ON t.NumeroIdentificacion = d.Tercero
WHERE m.Empresa = :Empresa AND m.Sucursal = :Sucursal AND m.Numero = :Numero
LIMIT 1""", DOC_PARAMS)

DETALLE = ("qDetalle", "Detalle", """
SELECT d.*, ROUND(d.PrecioConDescuento * d.Cantidad, 2) AS SubTotal
FROM devoluciones_detalle d
WHERE d.Empresa = :Empresa AND d.Sucursal = :Sucursal AND d.Numero = :Numero
ORDER BY d.Id""", DOC_PARAMS)


def devolucion():
    letter = document_letter_page("DEVOLUCIÓN", RETURN_COLUMNS).replace(
        "Concepto: [Maestro.&#34;Concepto&#34;]&#13;&#10;Estado: [Maestro.&#34;Estado&#34;]",
        "Concepto: [Maestro.&#34;Concepto&#34;]   Documento devuelto: [Maestro.&#34;DocumentoCruce&#34;]&#13;&#10;"
        "Tercero: [Maestro.&#34;Tercero&#34;] [Maestro.&#34;NombreTercero&#34;]   Estado: [Maestro.&#34;Estado&#34;]")
    pos = document_pos_page("Devolución", POS_LINE).replace(
        "Concepto: [Maestro.&#34;Concepto&#34;]",
        "Concepto: [Maestro.&#34;Concepto&#34;]&#13;&#10;Documento devuelto: [Maestro.&#34;DocumentoCruce&#34;]")
    assert "DocumentoCruce" in letter and "DocumentoCruce" in pos
    variables = ["Empresa", "Sucursal", "Documento", "Numero", "Barcode", "Distribuidor", "Papel"]
    report("Devolución", [LOGO, SUCURSAL, MAESTRO, DETALLE], variables, [], DOCUMENT_SCRIPT, [letter, pos])


def informe():
    columns = [
        column("Empresa", "Empresa", "Empresa", 90), column("Sucursal", "Sucursal", "Sucursal", 65),
        column("Numero", "Número", "Numero", 45, "haRight"), column("Documento", "Documento", "Documento", 64),
        column("Estado", "Estado", "Estado", 55),
        column("Fecha", "Fecha", "Fecha", 60, text="[FormatDateTime('dd/mm/yyyy', <Consulta.\"Fecha\">)]"),
        column("Concepto", "Concepto", "Concepto", 91),
        column("SubTotal", "SubTotal", "SubTotal", 70, "haRight", MONEY),
        column("Iva", "Iva", "Iva", 60, "haRight", MONEY), column("Total", "Total", "Total", 75, "haRight", MONEY),
        column("ProcesadoPor", "Procesado por", "ProcesadoPor", 65.4)]
    registrada = "IIF(<Consulta.\"Estado\"> = 'Registrada', <Consulta.\"{}\">, 0)"

    def total(name, top, caption, expression, fmt=MONEY):
        return [memo(name + "Etiqueta", 0, top, 540, 18, caption, bold=True, fill=PALE, align="haRight"),
                memo(name, 540, top, 200.4, 18, f"[{expression}]", bold=True, fill=PALE, align="haRight", fmt=fmt)]
    totals = (total("Cantidad", 6, "Devoluciones:", "COUNT(Lineas)", "#,##0")
              + total("SubTotalRegistradas", 26, "SubTotal registradas:", f"SUM({registrada.format('SubTotal')}, Lineas)")
              + total("IvaRegistradas", 46, "Iva registradas:", f"SUM({registrada.format('Iva')}, Lineas)")
              + total("TotalRegistradas", 66, "Total registradas:", f"SUM({registrada.format('Total')}, Lineas)"))
    bands = [
        page_header("Informe de devoluciones", "[Documento]"),
        band("TfrxHeader", "EncabezadoLineas", 110, 30, wrapped_titles(columns), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Lineas", 150, 16, column_cells(columns, "Consulta"), DataSetName="Consulta",
             RowCount="0", **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxReportSummary", "Resumen", 700, 86, totals),
        page_footer("Documento impreso en:"),
    ]
    report("Informe de devoluciones", [EMPRESA], ["Empresa", "Sucursal", "Distribuidor", "Documento"], bands)


if __name__ == "__main__":
    devolucion()
    informe()
