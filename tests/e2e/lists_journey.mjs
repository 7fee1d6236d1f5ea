// In a real browser, on the demo account: the manager finds an invoice by the quick search,
// exports the invoice list in both spreadsheet formats (read back as another program reads
// them) and prints the documents report with its chart, whose page is rendered and looked at;
// then a seller without the edit permission opens the same invoice from the list, read-only.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { awaitText, demoAccount, login, menu } from "./demo.mjs";
import { w, withApp } from "./harness.mjs";

const demo = demoAccount();
const { sql } = demo;
const bodega = "BodegaPrincipal";
const M = "TMainMenuForm", L = "TListadoDocumentosForm", E = "TFormularioDocumentosForm";
const I = "TInformeDocumentosForm";
const kRefusal = "ERROR: Usted no tiene el perfil de seguridad necesario para ejecutar esta opción, consulte " +
                 "con el jefe administrativo";

const folder = mkdtempSync(join(tmpdir(), "vq-lists-"));
const fallas = [];
const check = (ok, text) => { if (!ok) fallas.push(text); };

// The branch the session opened, as the main window's information line shows it.
async function sucursal(page) {
  await page.waitForFunction((s) => /Sucursal: /.test(document.querySelector(s)?.textContent ?? ""),
                             w("kInfoEmpresa", M));
  return /Sucursal: (.*)$/.exec((await page.locator(w("kInfoEmpresa", M)).textContent()).trim())[1];
}

// A plain stocked product (no kit or kit part, no serial units), apart from those the other
// journeys move.
const [producto] = sql("SELECT Plu, Nombre FROM productos p WHERE Tipo = 'Producto terminado' AND Activo = 1 AND " +
                       "NOT EXISTS (SELECT 1 FROM componentes c WHERE c.Padre = p.Plu OR c.Hijo = p.Plu) AND " +
                       "NOT EXISTS (SELECT 1 FROM productos_codigos k WHERE k.Plu = p.Plu) ORDER BY Id LIMIT 1 OFFSET 30");

// Two months of cash sales of a branch, one unit each, stored as the editor stores them with
// their stock moved (the journey is about finding, listing and reporting them); returns the
// latest number.
function ventasDe(sucursal) {
  const [{ empresa, cliente, numero }] = sql("SELECT (SELECT RazonSocial FROM empresas LIMIT 1) AS empresa, " +
    "(SELECT NumeroIdentificacion FROM terceros WHERE Categoria = 'Cliente' ORDER BY Id LIMIT 1) AS cliente, " +
    `IFNULL(MAX(Numero), 0) AS numero FROM documentos_maestro WHERE Documento = 'FV' AND Sucursal = '${sucursal}'`);
  const ventas = [["2026-10-05", 119000, 70000], ["2026-11-12", 238000, 150000]];
  ventas.forEach(([fecha, total, costo], i) => {
    const clave = `'${empresa}', '${sucursal}', 'FV', ${Number(numero) + i + 1}`;
    sql("INSERT INTO documentos_maestro (Empresa, Sucursal, Documento, Numero, Fecha, Hora, Usuario, Vendedor, " +
        "Tercero, SubTotal, Iva, Total, CostoTotal, ValorUtilidad, Efectivo) VALUES " +
        `(${clave}, '${fecha}', '10:00:00', '1017245863', '1017245863', '${cliente}', ${total / 1.19}, ` +
        `${total - total / 1.19}, ${total}, ${costo}, ${total / 1.19 - costo}, ${total})`);
    sql("INSERT INTO documentos_detalle (Empresa, Sucursal, Documento, Numero, Codigo, Plu, Nombre, Cantidad, " +
        `Costo, Precio, PrecioConDescuento, Iva, Bodega) VALUES (${clave}, '${producto.Plu}', '${producto.Plu}', ` +
        `'${producto.Nombre.replace(/'/g, "''")}', 1, ${costo}, ${total / 1.19}, ${total / 1.19}, '19', '${bodega}'); ` +
        `UPDATE productos SET Stock = Stock - 1, ${bodega} = ${bodega} - 1 WHERE Plu = '${producto.Plu}'`);
  });
  return String(Number(numero) + ventas.length);
}

// Clicks the list's export and a format; returns the saved file.
async function exportar(page, boton, nombre) {
  await page.click(w("bExportar", L));
  const descarga = page.waitForEvent("download");
  await page.click(w(boton, "TExportarForm"));
  const d = await descarga;
  const path = join(folder, nombre);
  await d.saveAs(path);
  return { path, name: d.suggestedFilename() };
}

// The sheet as Python's readers see it: the header and the number of data rows.
function leer(path) {
  const script = path.endsWith(".xlsx")
    ? "import json,sys,openpyxl\nws=openpyxl.load_workbook(sys.argv[1]).active\nrows=list(ws.values)\n" +
      "print(json.dumps({'head':list(rows[0]),'count':len(rows)-1,'freeze':ws.freeze_panes}))"
    : "import json,sys,xlrd\nsh=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n" +
      "print(json.dumps({'head':sh.row_values(0),'count':sh.nrows-1}))";
  // Debian's own Python, which holds the packages the project installs.
  return JSON.parse(execFileSync("/usr/bin/python3", ["-c", script, path]).toString());
}

let factura, pdf;
try {
  await withApp("", async (page) => {
    await login(page, demo, bodega);
    const branch = await sucursal(page);
    factura = ventasDe(branch);
    if (branch !== "Principal") ventasDe("Principal");

    // Quick search: typed in lower case, opened in the editor.
    await page.click(w("imagenBuscar", M));
    await page.fill(w("editBuscar", M), `fv-${factura}`);
    await page.click(w("botonDocumento", M));
    await awaitText(page, w("labelNumero", E), factura);
    await page.click(w("botonSalir", E));
    await page.locator(w("botonSalir", E)).waitFor({ state: "hidden" });

    // The invoice list, exported: one row per invoice of the company the manager sees.
    await menu(page, "kVentas", "Facturas de venta");
    await page.locator(`${w("gDocumentos", L)} .tabulator-row`).first().waitFor();
    const facturas = Number(sql("SELECT COUNT(*) AS n FROM documentos_maestro WHERE Documento = 'FV' AND Numero > 0")[0].n);
    const nit = sql("SELECT NumeroIdentificacion FROM empresas LIMIT 1")[0].NumeroIdentificacion;
    const xls = await exportar(page, "bXls", "facturas.xls");
    check(xls.name === `${nit}-Facturas de Venta.xls`, `the .xls is offered as ${xls.name}`);
    const hoja = leer(xls.path);
    check(hoja.count === Math.min(facturas, 65535) && hoja.head.includes("Numero") && !hoja.head.includes("Clave"),
          `the .xls holds ${hoja.count} rows of ${facturas} under ${hoja.head}`);
    const xlsx = await exportar(page, "bXlsx", "facturas.xlsx");
    const libro = leer(xlsx.path);
    check(xlsx.name === `${nit}-Facturas de Venta.xlsx` && libro.count === facturas && libro.freeze === "A2" &&
          libro.head.includes("Número"), `the .xlsx: ${xlsx.name}, ${libro.count} rows, ${libro.head}`);

    // The documents report with charts by month over the demo's years.
    await page.click(w("labelInforme", L));
    // The screen fills its lists and dates from a timer: choices wait for it.
    await page.locator(`${w("comboSucursal", I)} option`, { hasText: "Todas" }).waitFor({ state: "attached" });
    await page.locator(`${w("comboOpciones", I)} select`).selectOption({ label: "Con gráficas" });
    await page.locator(`${w("comboAgrupar", I)} select`).selectOption({ label: "Por mes" });
    await page.fill(`${w("dateDesde", I)} input[type=text]`, "01/01/2020");
    const visto = page.waitForResponse((r) => (r.headers()["content-type"] ?? "").startsWith("application/pdf"),
                                       { timeout: 120000 });
    await page.click(w("botonGenerar", I));
    const respuesta = await visto;
    const again = await page.request.get(respuesta.url());
    if (!again.ok()) throw new Error(`the viewer's PDF could not be read again: ${again.status()}`);
    pdf = await again.body();
    await page.screenshot({ path: join(folder, "visor.png") });
  });

  await withApp("", async (page) => {
    // The seller is kept to its branch, so the login opens it without asking.
    const correo = "vendedor.demo@velquor.test";
    await login(page, { clave: demo.usuarios[correo], correo, sucursalFija: true }, bodega);
    await menu(page, "kVentas", "Facturas de venta");
    // The latest invoice of its branch heads the list.
    const primera = `${w("gDocumentos", L)} [data-row="0"] [tabulator-field="Numero"]`;
    await page.locator(primera).waitFor();
    const propia = (await page.locator(primera).textContent()).replace(/\D/g, "");
    await page.dblclick(primera);
    await awaitText(page, ".vq-message-text", kRefusal);
    await page.click('.vq-message [data-answer="ok"]');
    await awaitText(page, w("labelNumero", E), propia);
    for (const control of ["editCodigo", "editCantidad", "botonProductos", "botonFormaPago", "editTercero"])
      check(await page.locator(w(control, E)).getAttribute("aria-disabled") === "true", `${control} is enabled`);
  });

  // The chart's page: the title and legends in the text, the sales bars in their colour.
  writeFileSync(join(folder, "informe.pdf"), pdf);
  const text = execFileSync("pdftotext", ["-layout", "-enc", "UTF-8", join(folder, "informe.pdf"), "-"]).toString();
  for (const t of ["Costo, ventas y utilidad", "Ventas", "Utilidad"]) check(text.includes(t), `the report lacks "${t}"`);
  execFileSync("pdftoppm", ["-r", "40", "-f", "1", "-l", "1", "-singlefile", join(folder, "informe.pdf"), join(folder, "pagina")]);
  const ppm = readFileSync(join(folder, "pagina.ppm"));
  // "P6 <width> <height> <depth>" and one blank, then the pixels.
  let offset = 0;
  for (let tokens = 0; tokens < 4; tokens++) {
    while (/\s/.test(String.fromCharCode(ppm[offset]))) offset++;
    while (!/\s/.test(String.fromCharCode(ppm[offset]))) offset++;
  }
  offset++;
  let barras = 0;
  for (let i = offset; i + 2 < ppm.length; i += 3)
    barras += Math.abs(ppm[i] - 31) < 25 && Math.abs(ppm[i + 1] - 78) < 25 && Math.abs(ppm[i + 2] - 121) < 25;
  check(barras > 50, `the chart's page shows ${barras} pixels of the sales bars`);
} finally {
  if (!fallas.length) rmSync(folder, { recursive: true, force: true });
}
if (fallas.length) {
  console.error(`kept in ${folder}:\n${fallas.join("\n")}`);
  process.exit(1);
}
console.log(`invoice ${factura} found, exported, charted and opened read-only`);
