// In a real browser, on the demo account: an entry of three products, a transfer of one of them
// between two warehouses and a count of it in the second, then its kardex with a balance per
// transaction, printed into the viewer. The PDF is read back (its rows, their running balance
// and where it ends) and the warehouse columns from the database.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { awaitText, demoAccount, login, menu, typeAndTab } from "./demo.mjs";
import { w, withApp } from "./harness.mjs";

const demo = demoAccount();
const { sql } = demo;
const principal = "BodegaPrincipal", norte = "BodegaNorte";

// Plain stock-tracked products (no kit or kit part, no serial units), apart from those the
// other journeys sell.
const productos = sql("SELECT Plu FROM productos p WHERE Tipo = 'Producto terminado' AND Activo = 1 AND " +
                      "NOT EXISTS (SELECT 1 FROM componentes c WHERE c.Padre = p.Plu OR c.Hijo = p.Plu) AND " +
                      "NOT EXISTS (SELECT 1 FROM productos_codigos k WHERE k.Plu = p.Plu) " +
                      "ORDER BY Id LIMIT 3 OFFSET 10").map((r) => r.Plu);
const entrada = [6, 4, 5].map((cantidad, i) => ({ plu: productos[i], cantidad }));
const plu = productos[0], trasladados = 3;
const existencias = () => Object.fromEntries(
  sql(`SELECT Plu, ${principal} AS p, ${norte} AS n, Stock FROM productos WHERE Plu IN ` +
      `(${productos.map((p) => `'${p}'`).join(",")})`)
    .map((r) => [r.Plu, { p: Number(r.p), n: Number(r.n), stock: Number(r.Stock) }]));
const antes = existencias();

// A document's key in its tables.
const clave = ({ numero, sucursal }) => `Sucursal = '${sucursal}' AND Numero = ${numero}`;
// "#,##0.00" in either convention: always two decimals.
const numero = (text) => Number(text.replace(/[^\d-]/g, "")) / 100;

// Opens a new document of an inventory menu entry with its concept and warehouses chosen;
// returns its number and branch as the editor shows them.
async function nuevoDocumento(page, entry, listado, editor, elecciones) {
  await menu(page, "kInventario", entry);
  await page.click(w("bNuevo", listado));
  await page.waitForFunction((s) => /^\d+$/.test(document.querySelector(s)?.textContent.trim() ?? ""),
                             w("labelNumero", editor));
  for (const [combo, label] of Object.entries(elecciones))
    await page.locator(`${w(combo, editor)} select`).selectOption({ label });
  await page.click(w("editCodigo", editor));
  const caption = async (label) => (await page.locator(w(label, editor)).textContent()).trim();
  return { numero: await caption("labelNumero"), sucursal: await caption("labelSucursal") };
}

// Leaves the editor (its header is stored on the way) and then the listing.
async function salir(page, listado, editor) {
  await page.click(w("botonSalir", editor));
  await page.locator(w("botonSalir", editor)).waitFor({ state: "hidden" });
  await page.click(w("bSalir", listado));
  await page.locator(w("bSalir", listado)).waitFor({ state: "hidden" });
}

async function linea(page, editor, codigo, cantidad, items) {
  await typeAndTab(page, "editCodigo", codigo);
  await typeAndTab(page, "editCantidad", String(cantidad));
  await awaitText(page, w("labelItems", editor), `Items: ${items}`);
}

const documentos = {};
let sistema, fisico, pdf;
await withApp("", async (page) => {
  await login(page, demo, principal);

  const E = "TFormularioEntradasForm", LE = "TListadoEntradasForm";
  documentos.EP = await nuevoDocumento(page, "Entrada de productos", LE, E,
                                    { comboConcepto: "Entrada general", comboBodega: principal });
  for (const [i, l] of entrada.entries()) await linea(page, E, l.plu, l.cantidad, i + 1);
  await salir(page, LE, E);

  const T = "TFormularioTrasladosForm", LT = "TListadoTrasladosForm";
  documentos.TR = await nuevoDocumento(page, "Traslados entre almacenes y bodegas", LT, T,
                                    { comboConcepto: "Traslado", comboBodega: principal, comboDestino: norte });
  await linea(page, T, plu, trasladados, 1);
  await salir(page, LT, T);

  // The count: the editor shows the system's quantity once the code is read; one unit less is found.
  const A = "TFormularioAjustesForm", LA = "TListadoAjustesForm";
  documentos.AJ = await nuevoDocumento(page, "Ajustes de inventario", LA, A,
                                    { comboConcepto: "Conteo físico", comboBodega: norte });
  await typeAndTab(page, "editCodigo", plu);
  await page.waitForFunction((s) => document.querySelector(s)?.value !== "", w("editSistema", A));
  sistema = numero(await page.inputValue(w("editSistema", A)));
  fisico = sistema - 1;
  await typeAndTab(page, "editCantidad", String(fisico));
  await awaitText(page, w("labelItems", A), "Items: 1");
  await salir(page, LA, A);

  // The kardex of the transferred product over the days of the three documents.
  const K = "TKardexForm";
  const fechas = [["EP", "entradas"], ["TR", "traslados"], ["AJ", "ajustes"]]
    .map(([codigo, tabla]) => `SELECT Fecha FROM ${tabla}_maestro WHERE ${clave(documentos[codigo])}`)
    .join(" UNION ALL ");
  const [{ desde, hasta }] = sql("SELECT DATE_FORMAT(MIN(Fecha), '%d/%m/%Y') AS desde, " +
                                 `DATE_FORMAT(MAX(Fecha), '%d/%m/%Y') AS hasta FROM (${fechas}) f`);
  await menu(page, "kInventario", "Kárdex de productos");
  // The screen fills its lists and dates from a timer: choices wait for it.
  await page.locator(`${w("comboBodega", K)} option`, { hasText: norte }).waitFor({ state: "attached" });
  // Entering the code box takes its "Todos" away, and typing waits for that; the screen may open
  // with the focus already in the box, so it is left first.
  await page.keyboard.press("Tab");
  await page.click(w("editCodigo", K));
  await page.waitForFunction((s) => document.querySelector(s)?.value === "", w("editCodigo", K));
  await page.keyboard.type(plu);
  await page.fill(`${w("dateDesde", K)} input[type=text]`, desde);
  await page.fill(`${w("dateHasta", K)} input[type=text]`, hasta);
  await page.locator(`${w("comboSaldos", K)} select`).selectOption({ label: "Por transacción y producto" });
  await awaitText(page, ".vq-message-text",
                   "INFORMACIÓN: Al seleccionar saldos por cada transacción, la consulta del kárdex será mucho más demorada");
  await page.click('.vq-message [data-answer="ok"]');
  // The build runs step by step, then the viewer loads the print.
  const visto = page.waitForResponse((r) => (r.headers()["content-type"] ?? "").startsWith("application/pdf"),
                                     { timeout: 120000 });
  await page.click(w("bConsultar", K));
  const respuesta = await visto;
  await page.locator(w("urlPdf", "TReportForm")).waitFor();
  // Read again through the session-checked address: the browser's viewer keeps the body.
  const again = await page.request.get(respuesta.url());
  if (!again.ok()) throw new Error(`the viewer's PDF could not be read again: ${again.status()}`);
  pdf = await again.body();
});

// The kardex as printed: the rows of the product (under its "Plu - Nombre" heading) and the
// final balance of its footer.
function kardex(body) {
  const folder = mkdtempSync(join(tmpdir(), "vq-kardex-"));
  try {
    writeFileSync(join(folder, "kardex.pdf"), body);
    const text = execFileSync("pdftotext", ["-layout", "-enc", "UTF-8", join(folder, "kardex.pdf"), "-"]).toString();
    // Fecha, Documento, Entrada, its cost, Salida, its cost, Bodega, Saldo.
    const n = String.raw`(-?[\d.,]+)`, costo = String.raw`(?:\$\s*)?-?[\d.,]+`;
    const fila = new RegExp(String.raw`^\s*(\d\d/\d\d/\d{4})\s+(\S+)\s+${n}\s+${costo}\s+${n}\s+${costo}` +
                            String.raw`\s+(\S+)\s+${n}\s*$`);
    const filas = [];
    let actual = null, saldoFinal = null;
    for (const line of text.split("\n")) {
      const heading = /^\s*(\S+) - /.exec(line);
      if (heading && !fila.test(line)) actual = heading[1];
      const m = fila.exec(line);
      if (m && actual === plu)
        filas.push({ fecha: m[1], documento: m[2], entradas: numero(m[3]), salidas: numero(m[4]), bodega: m[5],
                     saldo: numero(m[6]) });
      const final = /Saldo Final:\s+(-?[\d.,]+)/.exec(line);
      if (final && actual === plu) saldoFinal = numero(final[1]);
    }
    return { text, filas, saldoFinal };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const fallas = [];
const { text, filas, saldoFinal } = kardex(pdf);
const cerca = (a, b) => Math.abs(a - b) < 0.005;

// Each row's balance is the one before it plus its ins less its outs, from the opening rows on.
let saldo = 0;
for (const f of filas) {
  saldo += f.entradas - f.salidas;
  if (!cerca(f.saldo, saldo)) fallas.push(`kardex row ${JSON.stringify(f)}: balance ${f.saldo}, expected ${saldo}`);
}
if (saldoFinal === null || !cerca(saldoFinal, saldo)) fallas.push(`kardex final balance ${saldoFinal}, expected ${saldo}`);

// The three documents' rows, in the order their times allow.
const buscar = (documento, bodega, neto) =>
  filas.findIndex((f) => f.documento === documento && f.bodega === bodega && cerca(f.entradas - f.salidas, neto));
const movimientos = {
  entrada: buscar(`EP-${documentos.EP.numero}`, principal, entrada[0].cantidad),
  salidaTraslado: buscar(`TR-${documentos.TR.numero}`, principal, -trasladados),
  llegadaTraslado: buscar(`TR-${documentos.TR.numero}`, norte, trasladados),
  ajuste: buscar(`AJ-${documentos.AJ.numero}`, norte, fisico - sistema),
};
for (const [nombre, i] of Object.entries(movimientos)) if (i < 0) fallas.push(`the kardex has no row of the ${nombre}`);
if (!(movimientos.entrada < movimientos.salidaTraslado && movimientos.salidaTraslado < movimientos.llegadaTraslado &&
      movimientos.entrada < movimientos.ajuste))
  fallas.push(`kardex rows out of order: ${JSON.stringify(movimientos)}`);

// Each document kept its concept on leaving, and its lines.
for (const [codigo, tabla, concepto, lineas] of [["EP", "entradas", "Entrada general", 3],
                                                 ["TR", "traslados", "Traslado", 1],
                                                 ["AJ", "ajustes", "Conteo físico", 1]]) {
  const d = documentos[codigo];
  const h = sql(`SELECT Concepto, Estado, (SELECT COUNT(*) FROM ${tabla}_detalle WHERE ${clave(d)}) AS Lineas ` +
                `FROM ${tabla}_maestro WHERE ${clave(d)}`)[0] ?? {};
  if (h.Concepto !== concepto || h.Estado !== "Registrada" || Number(h.Lineas) !== lineas)
    fallas.push(`${codigo}-${d.numero}: ${JSON.stringify(h)}, expected "${concepto}", registered, ${lineas} lines`);
}

// The warehouse columns moved as the documents say; a transfer leaves Stock alone.
const despues = existencias();
const esperado = Object.fromEntries(productos.map((p) => [p, { ...antes[p] }]));
for (const l of entrada) {
  esperado[l.plu].p += l.cantidad;
  esperado[l.plu].stock += l.cantidad;
}
esperado[plu].p -= trasladados;
esperado[plu].n += trasladados;
if (!cerca(sistema, esperado[plu].n)) fallas.push(`the count showed ${sistema} in ${norte}, expected ${esperado[plu].n}`);
esperado[plu].n += fisico - sistema;
esperado[plu].stock += fisico - sistema;
for (const p of productos)
  if (!["p", "n", "stock"].every((k) => cerca(despues[p][k], esperado[p][k])))
    fallas.push(`stock of ${p}: ${JSON.stringify(antes[p])} -> ${JSON.stringify(despues[p])}, ` +
                `expected ${JSON.stringify(esperado[p])}`);
// The kardex explains the whole quantity on hand.
if (!cerca(saldo, despues[plu].stock)) fallas.push(`kardex ends at ${saldo}, the product's Stock is ${despues[plu].stock}`);

if (fallas.length) throw new Error(`${fallas.join("\n")}\n--- kardex as printed ---\n${text}`);
console.log("inventory journey: passed");
