// In a real browser, on the demo account: a sales invoice on credit, a receipt that pays part
// of it, a return of one of its units, the receivables report showing what is still owed, and
// the day's cash count printed. Amounts are checked against the database and the PDFs.
import { execFileSync } from "node:child_process";
import { awaitText, demoAccount, menu, openNewInvoice, typeAndTab } from "./demo.mjs";
import { expectText, w, withApp } from "./harness.mjs";

const demo = demoAccount();
const { sql } = demo;

// A customer who owes nothing yet, so the receipt's automatic spread meets only this invoice.
const cliente = sql("SELECT t.NumeroIdentificacion FROM terceros t WHERE t.Categoria = 'Cliente' AND t.Activo = 1 " +
                    "AND t.CupoDisponible >= 1000000 AND NOT EXISTS (SELECT 1 FROM documentos_maestro d WHERE " +
                    "d.Tercero = t.NumeroIdentificacion AND d.Credito > 0) ORDER BY t.Id LIMIT 1")[0].NumeroIdentificacion;
const plu = sql("SELECT Plu FROM productos p WHERE Tipo = 'Producto terminado' AND Activo = 1 AND " +
                "NOT EXISTS (SELECT 1 FROM componentes c WHERE c.Padre = p.Plu) AND " +
                "NOT EXISTS (SELECT 1 FROM productos_codigos k WHERE k.Plu = p.Plu) ORDER BY Id LIMIT 1")[0].Plu;
// Due next month: nothing this journey leaves falls due this week, so no later login meets the
// window of what does.
const [{ vence }] = sql("SELECT DATE_FORMAT(CURDATE() + INTERVAL 30 DAY, '%d/%m/%Y') AS vence");

const F = "TFormularioDocumentosForm", P = "TFormaPagoDocumentosForm", C = "TFormularioComprobantesForm";
const D = "TFormularioDevolucionesForm", L = "TListadoDevolucionesForm", R = "TCarteraForm", A = "TArqueoCajaForm";

const ok = '.vq-message [data-answer="ok"]';
// Waits until the element exists and shows some text (a new window fills its labels from a timer).
async function filled(page, selector) {
  await page.waitForFunction((s) => (document.querySelector(s)?.textContent ?? "").trim() !== "", selector);
  return (await page.locator(selector).textContent()).trim();
}
async function dismiss(page, text) {
  await awaitText(page, ".vq-message-text", text);
  await page.click(ok);
}

// The text of the PDF the next click puts in the viewer, read again through its session-checked
// address (the browser's viewer keeps the body). Only the server's answers count, each once: the
// viewer of an earlier print answers for its own copy too.
const vistos = new Set();
async function printed(page, selector) {
  const visto = page.waitForResponse((r) => /^https?:/.test(r.url()) && !vistos.has(r.url()) &&
                                            (r.headers()["content-type"] ?? "").startsWith("application/pdf"),
                                     { timeout: 60000 });
  await page.click(selector);
  const respuesta = await visto;
  vistos.add(respuesta.url());
  await page.locator(w("urlPdf", "TReportForm")).waitFor();
  const again = await page.request.get(respuesta.url());
  if (!again.ok()) throw new Error(`the viewer's PDF could not be read again: ${again.status()}`);
  return execFileSync("pdftotext", ["-layout", "-", "-"], { input: await again.body() }).toString();
}

// Money as the templates print it ("1.234,50", after the sign).
const pesos = (n) => n.toLocaleString("es-CO", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

let numero, pdfCartera, pdfArqueo;
await withApp("", async (page) => {
  numero = await openNewInvoice(page, demo, "BodegaPrincipal");

  // Two units at 10.000, due next month, all on credit.
  await page.click(w("editTercero", F));
  await page.keyboard.press("Control+A");
  await page.keyboard.type(cliente);
  await page.keyboard.press("Tab");
  await filled(page, w("labelNombreTercero", F));
  await page.fill(`${w("dateVencimiento", F)} input[type=text]`, vence);
  await page.click(w("editCodigo", F));
  await typeAndTab(page, "editCodigo", plu);
  await typeAndTab(page, "editPrecio", "10000");
  await typeAndTab(page, "editDescuento", "0");
  await typeAndTab(page, "editCantidad", "2");
  await expectText(page, w("labelItems", F), "Items: 1");
  const [factura] = sql(`SELECT Total, DATE_FORMAT(Vencimiento, '%d/%m/%Y') AS Vence FROM documentos_maestro ` +
                        `WHERE Documento = 'FV' AND Numero = ${numero} AND Tercero = '${cliente}'`);
  if (factura.Vence !== vence) throw new Error(`the invoice falls due ${factura.Vence}, not ${vence}`);
  const total = Number(factura.Total);

  await page.click(w("botonFormaPago", F));
  await page.click(w("editCredito", P));
  await typeAndTab(page, "editCredito", String(total).replace(".", ","));
  await page.click(w("botonRegistrar", P));
  await page.locator(w("botonRegistrar", P)).waitFor({ state: "hidden" });
  await page.click(w("botonGuardar", F));
  await page.click(w("botonSalir", F));
  await page.locator(w("botonSalir", F)).waitFor({ state: "hidden" });

  // A receipt of 5.000 spread over what the customer owes and crossed.
  await menu(page, "kVentas", "Cartera por cobrar");
  await page.locator(w("pMenu", "TSubPopupMenuForm")).selectOption({ label: "Crear comprobante de ingreso por recaudo CXC" });
  const recibo = await filled(page, w("labelNumero", C));
  await page.locator(`${w("comboConcepto", C)} select`).selectOption({ label: "Cartera ventas" });
  await page.click(w("editTercero", C));
  await page.keyboard.press("Control+A");
  await page.keyboard.type(cliente);
  await page.keyboard.press("Tab");
  await filled(page, w("labelNombreTercero", C));
  await page.click(w("editValor", C));
  await typeAndTab(page, "editValor", "5000");
  await page.click(w("botonReparto", C));
  await dismiss(page, "EXITO: El valor del comprobante se repartió entre la cartera pendiente exitosamente. Ahora " +
                      "puede descargar la cartera");
  await page.click(w("botonCruzar", C));
  await dismiss(page, "EXITO: Cartera cruzada y descargada exitosamente");
  await page.click(w("botonSalir", C));
  await page.locator(w("botonSalir", C)).waitFor({ state: "hidden" });
  const [cruce] = sql(`SELECT SUM(Valor) AS Valor FROM comprobantes_detalle_cartera WHERE Documento = 'CI' AND ` +
                      `Numero = ${recibo} AND TipoDocumentoCruce = 'FV' AND NumeroDocumentoCruce = ${numero}`);
  if (Number(cruce.Valor) !== 5000) throw new Error(`the receipt applied ${cruce.Valor} to FV-${numero}`);

  // One unit comes back.
  await menu(page, "kVentas", "Devoluciones");
  await page.click(w("botonNuevo", L));
  const devolucion = await filled(page, w("labelNumero", D));
  await page.locator(`${w("comboTipo", D)} select`).selectOption({ label: "FV" });
  await dismiss(page, "ERROR: Digite el numero de documento a devolver");
  await page.click(w("editNumeroCruce", D));
  await typeAndTab(page, "editNumeroCruce", numero);
  await typeAndTab(page, "editCodigo", plu);
  await typeAndTab(page, "editCantidad", "1");
  await expectText(page, w("labelItems", D), "Items: 1");
  await page.click(w("botonSalir", D));
  await page.locator(w("botonSalir", D)).waitFor({ state: "hidden" });
  const [vuelta] = sql(`SELECT Total FROM devoluciones_maestro WHERE Numero = ${devolucion} AND ` +
                       `TipoDocumentoCruce = 'FV' AND NumeroDocumentoCruce = ${numero} AND Estado = 'Registrada'`);
  const saldo = total - 5000 - Number(vuelta.Total);
  if (!(saldo > 0)) throw new Error(`nothing left to owe on FV-${numero}: ${saldo}`);

  // The customer's receivables: the invoice with what is still owed.
  await page.click(w("botonSalir", L));
  await menu(page, "kVentas", "Cartera por cobrar");
  await page.locator(w("pMenu", "TSubPopupMenuForm")).selectOption({ label: "Consulta" });
  // The box clears its "Todos" when entered; the screen may open with the focus already in it,
  // so it is left first.
  await page.locator(w("editTercero", R)).waitFor();
  await page.keyboard.press("Tab");
  await page.click(w("editTercero", R));
  await page.waitForFunction((s) => document.querySelector(s)?.value === "", w("editTercero", R));
  await page.keyboard.type(cliente);
  await page.keyboard.press("Tab");
  pdfCartera = await printed(page, w("botonConsultar", R));
  if (!pdfCartera.includes(`FV-${numero}`) || !pdfCartera.includes(pesos(saldo)))
    throw new Error(`the receivables report lacks FV-${numero} owing ${pesos(saldo)}:\n${pdfCartera}`);
  await page.keyboard.press("Escape");

  // The day's cash count, printed.
  await menu(page, "kTesoreria", "Arqueo de caja");
  await page.locator(`${w("comboIncluir", A)} option`, { hasText: "Sólo facturas" }).waitFor({ state: "attached" });
  pdfArqueo = await printed(page, w("botonGenerar", A));
  for (const linea of ["TOTAL VENTAS", "VENTAS A CREDITO", "DEVOLUCIONES A CREDITO"])
    if (!pdfArqueo.includes(linea)) throw new Error(`the cash count lacks ${linea}:\n${pdfArqueo}`);
});
