#!/usr/bin/env python3
"""Writes reports/Originales/Arqueo de caja.fr3, the cash count: its lines grouped by kind
(numbers of the documents, taxes, money in, money out) and the cash the drawer should hold. The
rows come from the screen (row set "Arqueo"). Run it after changing this file and commit its
output:

    python3 scripts/cashcount_template.py
"""
from inventory_templates import MONEY, page, red_when_negative
from list_templates import (BLUE, EMPRESA, LINE, PALE, WIDTH, band, column, column_cells, column_titles, memo,
                            page_footer, page_header, report)

DS = "Arqueo"
FILTROS = ("Del [vDesde] al [vHasta]   Empresa: [vEmpresa]   Sucursal: [vSucursal]   Usuario: [vUsuario]")

# Counts of documents read as whole numbers, every other line as money.
VALOR = (f"[IIF(Copy(<{DS}.\"Tipo\">, 1, 4) = 'CONS', FormatFloat('#,##0', <{DS}.\"Valor\">), "
         f"FormatFloat('{MONEY}', <{DS}.\"Valor\">))]")
CAJA = f"[IIF(<{DS}.\"Efectivo\"> = 1, 'Sí', '')]"
# Cash in less cash out.
EN_CAJA = (f"SUM(IIF(<{DS}.\"Efectivo\"> = 1, IIF(<{DS}.\"Tipo\"> = 'ENTRADAS', <{DS}.\"Valor\">, "
           f"0 - <{DS}.\"Valor\">), 0), Lineas)")

SCRIPT = """procedure PaginaCartaOnBeforePrint(Sender: TfrxComponent);
begin
  if <Papel> = 'Media Carta' then
  begin
    PaginaCarta.PaperHeight := PaginaCarta.PaperHeight / 2;
    PaginaCarta.TopMargin := 6;
    PaginaCarta.BottomMargin := 6;
  end;
end;

begin

end."""


def arqueo():
    columns = [column("Descripcion", "Concepto", "Descripcion", 480),
               column("Caja", "En caja", "Efectivo", 60, "haCenter", text=CAJA),
               column("Valor", "Valor", "Valor", 200.4, "haRight", text=VALOR)]
    grupo = [memo("Grupo", 0, 4, WIDTH, 20, f"[{DS}.\"Tipo\"]", size=12, bold=True, color=BLUE, fill=PALE)]
    resumen = [
        memo("EnCajaEtiqueta", 0, 8, 540, 20, "EFECTIVO EN CAJA (entradas menos salidas en efectivo):", bold=True,
             fill=PALE, align="haRight"),
        memo("EnCaja", 540, 8, 200.4, 20, f"[{EN_CAJA}]", bold=True, fill=PALE, align="haRight", fmt=MONEY,
             extra=red_when_negative()),
    ]
    bands = [
        page_header("Arqueo de caja", FILTROS),
        band("TfrxHeader", "EncabezadoLineas", 100, 18, column_titles(columns), ReprintOnNewPage="True"),
        band("TfrxGroupHeader", "GrupoTipo", 130, 26, grupo, Condition=f'{DS}."Tipo"', KeepTogether="True"),
        band("TfrxMasterData", "Lineas", 170, 16, column_cells(columns, DS), DataSetName=DS, RowCount="0",
             **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        band("TfrxReportSummary", "Resumen", 700, 32, resumen),
        page_footer("Documento impreso en:"),
    ]
    pagina = page("PaginaCarta", "215.9", "279.4", ("10", "10", "10", "10"), bands,
                  [("OnBeforePrint", "PaginaCartaOnBeforePrint")])
    variables = ["Empresa", "Sucursal", "Distribuidor", "vEmpresa", "vSucursal", "vUsuario", "vDesde", "vHasta",
                 "Papel"]
    report("Arqueo de caja", [EMPRESA], variables, [], SCRIPT, pages=[pagina])


if __name__ == "__main__":
    arqueo()
