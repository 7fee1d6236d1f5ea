// In a real browser, on the demo account: a sales invoice typed by keyboard only (code, Tab,
// price, Tab, discount, Tab, quantity, Tab) for two products and a kit, then saved; the
// stored lines and the stock of the default warehouse are read back from the database.
import { demoAccount, focused, openNewInvoice, typeAndTab } from "./demo.mjs";
import { expectText, w, withApp } from "./harness.mjs";

const demo = demoAccount();
const { sql } = demo;
const bodega = "BodegaPrincipal";
const tracked = ["Producto terminado", "Producto fabricado", "Componente venta", "Ingrediente venta",
                 "Producto de alquiler"];

const simple = sql("SELECT Plu FROM productos p WHERE Tipo = 'Producto terminado' AND Activo = 1 AND " +
                   "NOT EXISTS (SELECT 1 FROM componentes c WHERE c.Padre = p.Plu) AND " +
                   "NOT EXISTS (SELECT 1 FROM productos_codigos k WHERE k.Plu = p.Plu) ORDER BY Id LIMIT 2");
const kit = sql("SELECT Padre AS Plu FROM componentes GROUP BY Padre ORDER BY MIN(Id) LIMIT 1")[0].Plu;
const lineas = [
  { plu: simple[0].Plu, precio: "1000", descuento: "10", cantidad: "2", precioConDescuento: 900 },
  { plu: kit, precio: "5000", descuento: "0", cantidad: "1", precioConDescuento: 5000 },
  { plu: simple[1].Plu, precio: "2500", descuento: "0", cantidad: "3", precioConDescuento: 2500 },
];
// What each product's quantity in the warehouse should move by: a kit moves its tracked parts.
const esperado = new Map();
const mover = (plu, cantidad) => esperado.set(plu, (esperado.get(plu) ?? 0) - cantidad);
for (const l of lineas) {
  if (l.plu !== kit) mover(l.plu, Number(l.cantidad));
  else
    for (const c of sql(`SELECT c.Hijo, c.Cantidad, p.Tipo FROM componentes c JOIN productos p ON p.Plu = c.Hijo ` +
                        `WHERE c.Padre = '${kit}'`))
      if (tracked.includes(c.Tipo)) mover(c.Hijo, Number(l.cantidad) * Number(c.Cantidad));
}
const plus = [...new Set([...esperado.keys(), kit])];
const existencias = () => Object.fromEntries(
  sql(`SELECT Plu, ${bodega} AS q FROM productos WHERE Plu IN (${plus.map((p) => `'${p}'`).join(",")})`)
    .map((r) => [r.Plu, Number(r.q)]));
const antes = existencias();
const ultimaLinea = Number(sql("SELECT IFNULL(MAX(Id), 0) AS id FROM documentos_detalle")[0].id);

const F = "TFormularioDocumentosForm";
let numero;
await withApp("", async (page) => {
  numero = await openNewInvoice(page, demo, bodega);
  for (const [i, l] of lineas.entries()) {
    await typeAndTab(page, "editCodigo", l.plu);
    await typeAndTab(page, "editPrecio", l.precio);
    await typeAndTab(page, "editDescuento", l.descuento);
    await typeAndTab(page, "editCantidad", l.cantidad);
    await expectText(page, w("labelItems", F), `Items: ${i + 1}`);
  }
  await focused(page, "editCodigo");
  await page.keyboard.press("F6");
  await page.keyboard.press("Escape");
  await page.locator(w("labelTitulo", F)).waitFor({ state: "hidden" });
});

const filas = sql(`SELECT Plu, Cantidad, PrecioConDescuento, Bodega, Numero, Sucursal FROM documentos_detalle ` +
                  `WHERE Id > ${ultimaLinea} ORDER BY Id`);
const fallas = [];
if (filas.length !== lineas.length) fallas.push(`${filas.length} lines stored, expected ${lineas.length}`);
for (const [i, l] of lineas.entries()) {
  const f = filas[i] ?? {};
  if (f.Plu !== l.plu || Number(f.Cantidad) !== Number(l.cantidad) ||
      Number(f.PrecioConDescuento) !== l.precioConDescuento || f.Bodega !== bodega || f.Numero !== numero)
    fallas.push(`line ${i + 1}: ${JSON.stringify(f)} for ${JSON.stringify(l)}`);
}
const encabezado = sql(`SELECT Total, Efectivo, Letras FROM documentos_maestro WHERE Documento = 'FV' AND ` +
                       `Numero = ${numero} AND Sucursal = '${filas[0]?.Sucursal}'`)[0] ?? {};
const total = lineas.reduce((s, l) => s + l.precioConDescuento * Number(l.cantidad), 0);
if (Number(encabezado.Total) !== total || Number(encabezado.Efectivo) !== total || !encabezado.Letras?.endsWith(" PESOS"))
  fallas.push(`header ${JSON.stringify(encabezado)}, expected a total of ${total} paid in cash and its words`);
const despues = existencias();
for (const plu of plus)
  if (Math.abs(despues[plu] - antes[plu] - (esperado.get(plu) ?? 0)) > 1e-9)
    fallas.push(`stock of ${plu}: ${antes[plu]} -> ${despues[plu]}, expected a move of ${esperado.get(plu) ?? 0}`);
if (fallas.length) throw new Error(fallas.join("\n"));
console.log("invoice journey: passed");
