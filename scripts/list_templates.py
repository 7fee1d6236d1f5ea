#!/usr/bin/env python3
"""Writes the list templates of reports/Originales/ (users, audit trail, products, third
parties). They share one letter page layout, so they are made here rather than by hand; run it
after changing this file and commit its output:

    python3 scripts/list_templates.py
"""
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent.parent / "reports" / "Originales"

WIDTH = 740.4  # letter page less 10 mm margins, in 96-dpi px
BLUE, GREY, LINE, WHITE, PALE = 7949855, 5855577, 12566463, 16777215, 15853276


def esc(value):
    out = []
    for ch in str(value):
        out.append({"<": "&#60;", ">": "&#62;", '"': "&#34;", "&": "&#38;", "\r": "&#13;", "\n": "&#10;"}.get(ch, ch))
    return "".join(out)


def attrs(pairs):
    return " ".join(f'{k}="{esc(v)}"' for k, v in pairs)


# PropData: a Delphi filer stream of lists whose items are attribute strings.
def prop_list(name, items):
    data = bytes([len(name)]) + name.encode() + b"\x01"
    for item in items:
        text = (" " + attrs(item)).encode("utf-8")
        data += b"\x01\x0c" + struct.pack("<I", len(text)) + text + b"\x00"
    return data + b"\x00"


def prop_int(name, value):
    return bytes([len(name)]) + name.encode() + b"\x04" + struct.pack("<i", value)


def hexed(data):
    return data.hex().upper()


def font(size, bold=False, color=0, italic=False):
    return [("ParentFont", "False"), ("Font.Charset", "1"), ("Font.Color", color), ("Font.Height", -size),
            ("Font.Name", "Arial"), ("Font.Style", (1 if bold else 0) | (2 if italic else 0))]


def memo(name, left, top, width, height, text, size=11, bold=False, color=0, fill=None, align=None,
         fmt=None, extra=()):
    pairs = [("Name", name), ("Left", left), ("Top", top), ("Width", width), ("Height", height)]
    if fmt:
        pairs += [("DisplayFormat.FormatStr", fmt), ("DisplayFormat.Kind", "fkNumeric")]
    if fill is not None:
        pairs.append(("Color", fill))
    pairs += font(size, bold, color)
    if align:
        pairs.append(("HAlign", align))
    pairs += [("VAlign", "vaCenter"), ("GapX", 4)] + list(extra) + [("Text", text)]
    return f"      <TfrxMemoView {attrs(pairs)}/>"


def line(name, top, color=LINE):
    return (f'      <TfrxLineView Name="{name}" Left="0" Top="{top}" Width="{WIDTH}" Height="0" '
            f'Frame.Color="{color}" Frame.Typ="4"/>')


def band(kind, name, top, height, children, **extra):
    pairs = [("Name", name), ("Height", height), ("Left", 0), ("Top", top), ("Width", WIDTH)] + list(extra.items())
    return f"    <{kind} {attrs(pairs)}>\n" + "\n".join(children) + f"\n    </{kind}>"


def query(name, alias, sql, params):
    prop = prop_int("pLeft", 40) + prop_int("pTop", 40) + prop_list(
        "Parameters", [[("Name", p), ("DataType", t), ("Expression", e)] for p, t, e in params])
    pairs = [("Name", name), ("UserName", alias), ("CloseDataSource", "True"), ("BCDToCurrency", "False"),
             ("IgnoreDupParams", "False"), ("SQL.Text", sql.strip().replace("\n", "\r\n")), ("PropData", hexed(prop))]
    return f"    <TfrxZEOSQuery {attrs(pairs)}/>"


EMPRESA = ("qEmpresa", "Empresa", "SELECT RazonSocial, TipoIdentificacion, NumeroIdentificacion\n"
           "FROM empresas\nWHERE RazonSocial = :Empresa\nLIMIT 1",
           [("Empresa", "ftString", "<Empresa>")])


def column(name, title, field, width, align="haLeft", fmt=None, text=None):
    c = {"name": name, "title": title, "field": field, "width": width, "align": align}
    if fmt:
        c["fmt"] = fmt
    if text:
        c["text"] = text
    return c


def column_titles(columns):
    memos, left = [], 0
    for c in columns:
        memos.append(memo("Titulo" + c["name"], left, 0, c["width"], 18, c["title"], bold=True, color=WHITE,
                          fill=BLUE, align=c.get("align", "haLeft"), extra=[("WordWrap", "False")]))
        left += c["width"]
    return memos


def column_cells(columns, dataset):
    memos, left = [], 0
    for c in columns:
        text = c.get("text", f'[{dataset}."{c["field"]}"]')
        memos.append(memo("Linea" + c["name"], left, 0, c["width"], 16, text, size=10, align=c.get("align", "haLeft"),
                          fmt=c.get("fmt"), extra=[("WordWrap", "False")]))
        left += c["width"]
    return memos


def page_header(titulo, filtros=None):
    # filtros: a line under the title naming what the report was asked for.
    under = [memo("Filtros", 0, 48, WIDTH, 16, filtros, size=10, color=GREY)] if filtros else []
    return band("TfrxPageHeader", "EncabezadoPagina", 20, 68 if filtros else 58, [
        memo("EmpresaNombre", 0, 0, 500, 22, '[Empresa."RazonSocial"]', size=17, bold=True, color=BLUE),
        memo("EmpresaDatos", 0, 22, 500, 16,
             '[Empresa."TipoIdentificacion"] [Empresa."NumeroIdentificacion"] · Sucursal: [Sucursal]',
             size=10, color=GREY),
        memo("TituloListado", 500, 0, 240.4, 22, titulo, size=13, bold=True, color=BLUE, align="haRight"),
        memo("FechaImpresion", 500, 22, 240.4, 16, "Impreso el [FormatDateTime('dd/mm/yyyy hh:nn', Now)]",
             size=10, color=GREY, align="haRight"),
        line("EncabezadoRegla", 44, BLUE),
    ] + under)


def page_footer(impreso="Impreso en:"):
    return band("TfrxPageFooter", "PiePagina", 900, 20, [
        line("PieRegla", 2),
        memo("ImpresoEn", 0, 4, 520, 14, impreso + " [Distribuidor]", size=9, color=GREY),
        memo("Paginas", 520, 4, 220.4, 14, "Página [Page#] de [TotalPages#]", size=9, color=GREY, align="haRight"),
    ])


def summary(text):
    return band("TfrxReportSummary", "Resumen", 700, 24, [
        memo("Total", 0, 6, WIDTH, 16, text, size=11, bold=True, fill=PALE)])


def letter_page(page_bands):
    page = attrs([("Name", "PaginaCarta"), ("PaperWidth", "215.9"), ("PaperHeight", "279.4"), ("PaperSize", "1"),
                  ("LeftMargin", "10"), ("RightMargin", "10"), ("TopMargin", "10"), ("BottomMargin", "10"),
                  ("ColumnWidth", "0"), ("ColumnPositions.Text", ""), ("HGuides.Text", ""), ("VGuides.Text", "")])
    body = "\n".join(page_bands)
    return f'  <TfrxReportPage {page}>\n{body}\n  </TfrxReportPage>'


# pages: whole TfrxReportPage elements, for templates whose pages are not the one letter page.
# The report script that hides the named components when `condition` holds at the start.
def hiding_script(condition, names):
    hidden = "".join(f"    {n}.Visible := False;\n" for n in names)
    return ("procedure ReporteOnStartReport(Sender: TfrxComponent);\nbegin\n"
            f"  if {condition} then\n  begin\n{hidden}  end;\nend;\n\nbegin\n\nend.")


def report(name, queries, variables, page_bands, script=None, pages=None):
    datasets = [[("DataSet", q[0]), ("DataSetName", q[1])] for q in queries]
    prop = prop_list("Datasets", datasets) + prop_list(
        "Variables", [[("Name", v), ("Value", "")] for v in variables]) + prop_list("Style", [])
    pairs = [("Version", "4.5"), ("DotMatrixReport", "False"), ("IniFile", r"\Software\Fast Reports"),
             ("PreviewOptions.Buttons", "4095"), ("PreviewOptions.Zoom", "1"), ("PrintOptions.Printer", "Default"),
             ("PrintOptions.PrintOnSheet", "0"), ("ReportOptions.CreateDate", "46005.5"),
             ("ReportOptions.LastChange", "46005.5"), ("ReportOptions.Name", name), ("ScriptLanguage", "PascalScript"),
             ("ScriptText.Text", (script or "begin\n\nend.").replace("\n", "\r\n"))]
    if script and "ReporteOnStartReport" in script:
        pairs.append(("OnStartReport", "ReporteOnStartReport"))
    pairs.append(("PropData", hexed(prop)))
    data = "\n".join(query(*q) for q in queries)
    body = "\n".join(pages or [letter_page(page_bands)])
    text = (f'<?xml version="1.0" encoding="utf-8" standalone="no"?>\n<TfrxReport {attrs(pairs)}>\n'
            f'  <TfrxDataPage Name="Data" Height="1000" Left="0" Top="0" Width="1000">\n{data}\n  </TfrxDataPage>\n'
            f'{body}\n</TfrxReport>\n')
    (OUT / f"{name}.fr3").write_text(text, encoding="utf-8")


def simple_list(name, titulo, main, variables, columns, script=None, count_text="Total: "):
    alias = main[1]
    bands = [
        page_header(titulo),
        band("TfrxHeader", "EncabezadoLineas", 100, 18, column_titles(columns), ReprintOnNewPage="True"),
        band("TfrxMasterData", "Lineas", 130, 16, column_cells(columns, alias), DataSet=main[0], DataSetName=alias,
             RowCount="0", **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        summary(count_text + "[COUNT(Lineas)]"),
        page_footer(),
    ]
    report(name, [EMPRESA, main], ["Empresa", "Sucursal", "Distribuidor"] + variables, bands, script)


def usuarios():
    main = ("qUsuarios", "Usuarios", """
SELECT NumeroIdentificacion, Nombre, Cargo, CorreoElectronico, TelefonoMovil, Empresa, Sucursal
FROM usuarios
WHERE Id > 0
ORDER BY Nombre""", [])
    columns = [
        {"name": "Identificacion", "title": "Identificación", "field": "NumeroIdentificacion", "width": 90},
        {"name": "Nombre", "title": "Nombre", "field": "Nombre", "width": 160},
        {"name": "Cargo", "title": "Cargo", "field": "Cargo", "width": 80},
        {"name": "Correo", "title": "Correo electrónico", "field": "CorreoElectronico", "width": 180},
        {"name": "Movil", "title": "Móvil", "field": "TelefonoMovil", "width": 80},
        {"name": "Empresa", "title": "Empresa", "field": "Empresa", "width": 90},
        {"name": "Sucursal", "title": "Sucursal", "field": "Sucursal", "width": 60.4},
    ]
    simple_list("Listado de usuarios", "Listado de Usuarios", main, [], columns, count_text="Usuarios: ")


def productos():
    # Without the cost permission the cost does not even leave the database.
    main = ("qProductos", "Productos", """
SELECT Plu, Referencia, CodigoBarras, Nombre, IF(:Permiso = 'VerCosto', Costo, NULL) AS Costo,
       PrecioPublico, Grupo, Stock
FROM productos
WHERE Id > 0
ORDER BY Nombre""", [("Permiso", "ftString", "<Permiso>")])
    money = "$ #,##0.00"
    columns = [
        {"name": "Plu", "title": "Código Plu", "field": "Plu", "width": 70},
        {"name": "Referencia", "title": "Referencia", "field": "Referencia", "width": 75},
        {"name": "Barras", "title": "EAN 13", "field": "CodigoBarras", "width": 90},
        {"name": "Nombre", "title": "Nombre", "field": "Nombre", "width": 185},
        {"name": "Costo", "title": "Precio Costo", "field": "Costo", "width": 85, "align": "haRight", "fmt": money},
        {"name": "Precio", "title": "Precio Venta", "field": "PrecioPublico", "width": 85, "align": "haRight",
         "fmt": money},
        {"name": "Grupo", "title": "Grupo", "field": "Grupo", "width": 75},
        {"name": "Stock", "title": "Stock Total", "field": "Stock", "width": 75.4, "align": "haRight",
         "fmt": "#,##0.##"},
    ]
    script = hiding_script("<Permiso> <> 'VerCosto'", ["TituloCosto", "LineaCosto"])
    simple_list("Listado de productos", "Listado de productos", main, ["Permiso"], columns, script,
                count_text="Productos: ")


def terceros():
    # A list opened for one role leaves out the third parties of the other, as the screen does.
    main = ("qTerceros", "Terceros", """
SELECT Categoria, NumeroIdentificacion, Nombre, Direccion, Ciudad, TelefonoMovil, CorreoElectronico
FROM terceros
WHERE Id > 0 AND Categoria NOT LIKE :Excluidos
ORDER BY Nombre""", [("Excluidos", "ftString",
                      "IIF(<Rol> = 'Cliente', '%Proveedor%', IIF(<Rol> = 'Proveedor', '%Cliente%', ''))")])
    columns = [
        {"name": "Categoria", "title": "Categoría", "field": "Categoria", "width": 70},
        {"name": "Identificacion", "title": "Identificación", "field": "NumeroIdentificacion", "width": 85},
        {"name": "Nombre", "title": "Nombre", "field": "Nombre", "width": 170},
        {"name": "Direccion", "title": "Dirección", "field": "Direccion", "width": 130},
        {"name": "Ciudad", "title": "Ciudad", "field": "Ciudad", "width": 110},
        {"name": "Movil", "title": "Móvil", "field": "TelefonoMovil", "width": 75},
        {"name": "Correo", "title": "Correo", "field": "CorreoElectronico", "width": 100.4},
    ]
    simple_list("Listado de terceros",
                "[IIF(<Rol> = 'Cliente', 'Listado de clientes', IIF(<Rol> = 'Proveedor', "
                "'Listado de proveedores', 'Listado de terceros'))]",
                main, ["Rol"], columns, count_text="Terceros: ")


def auditoria():
    main = ("qAuditoria", "Auditoria", """
SELECT a.Registro, a.Fecha, a.Hora, a.Nombre, a.Accion, a.ModuloAfectado, a.RegistroAfectado,
       r.Login, r.Logout, r.Duracion
FROM seguridad_auditoria a
JOIN (SELECT MAX(Id) AS Id FROM seguridad_auditoria
      WHERE RegistroAfectado LIKE :VariableRegistroAfectado AND ModuloAfectado LIKE :VariableModuloAfectado
        AND Nombre LIKE :VariableUsuario AND Fecha BETWEEN :Desde AND :Hasta
      GROUP BY ModuloAfectado, RegistroAfectado, Accion) g ON g.Id = a.Id
LEFT OUTER JOIN seguridad_registro r ON r.Registro = a.Registro
ORDER BY a.Registro DESC, a.Fecha ASC, a.Hora ASC, a.Id ASC""", [
        ("VariableRegistroAfectado", "ftString", "<RegistroAfectado>"),
        ("VariableModuloAfectado", "ftString", "<ModuloAfectado>"),
        ("VariableUsuario", "ftString", "<Usuario>"),
        ("Desde", "ftDate", "<Desde>"),
        ("Hasta", "ftDate", "<Hasta>")])
    sesion = [
        memo("SesionRegistro", 0, 4, 180, 16, 'Registro de acceso No. [Auditoria."Registro"]', bold=True, color=BLUE,
             fill=PALE),
        memo("SesionUsuario", 180, 4, 560.4, 16, '[Auditoria."Nombre"]', bold=True, fill=PALE),
        memo("SesionTiempos", 0, 20, WIDTH, 16,
             "Ingresó al sistema: [FormatDateTime('dd/mm/yyyy hh:nn:ss', <Auditoria.\"Login\">)]    "
             "Salió del sistema: [IIF(VarIsNull(<Auditoria.\"Logout\">), 'sesión abierta', "
             "FormatDateTime('dd/mm/yyyy hh:nn:ss', <Auditoria.\"Logout\">))]    "
             "Estuvo en el sistema durante [Auditoria.\"Duracion\"]", size=10, color=GREY),
    ]
    accion = [
        memo("AccionFecha", 0, 0, 70, 16, "[FormatDateTime('dd/mm/yyyy', <Auditoria.\"Fecha\">)]", size=10),
        memo("AccionHora", 70, 0, 60, 16, "[FormatDateTime('hh:nn:ss', <Auditoria.\"Hora\">)]", size=10),
        memo("AccionModulo", 130, 0, 140, 16, '[Auditoria."ModuloAfectado"]', size=10, extra=[("WordWrap", "False")]),
        memo("AccionTexto", 270, 0, 470.4, 16,
             'Acción: [Auditoria."Accion"]  Registro afectado: [Auditoria."RegistroAfectado"]', size=10,
             extra=[("StretchMode", "smActualHeight")]),
    ]
    bands = [
        page_header("Informe de auditoria de usuarios"),
        band("TfrxGroupHeader", "Sesion", 100, 40, sesion, Condition='Auditoria."Registro"', KeepTogether="True"),
        band("TfrxMasterData", "Lineas", 150, 16, accion, Stretched="True", DataSet=main[0], DataSetName="Auditoria",
             RowCount="0", **{"Frame.Color": LINE, "Frame.Typ": "8"}),
        summary("Acciones: [COUNT(Lineas)]"),
        page_footer(),
    ]
    variables = ["Empresa", "Sucursal", "Distribuidor", "RegistroAfectado", "ModuloAfectado", "Usuario", "Desde",
                 "Hasta"]
    report("Informe de auditoria de usuarios", [EMPRESA, main], variables, bands)


if __name__ == "__main__":
    usuarios()
    productos()
    terceros()
    auditoria()
