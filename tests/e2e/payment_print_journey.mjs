// In a real browser, on the demo account: a sales invoice to a customer with an e-mail, paid in
// cash with change, printed into the viewer, and mailed to a local SMTP sink; the payment
// columns are read back from the database and the mail from the sink.
import { spawn } from "node:child_process";
import { connect, createServer } from "node:net";
import { demoAccount, openNewInvoice, typeAndTab } from "./demo.mjs";
import { expectText, w, withApp } from "./harness.mjs";

const demo = demoAccount();
const { sql } = demo;

// The same sink the server tests use; it prints every message it receives.
async function startSink() {
  const port = await new Promise((resolve) => {
    const probe = createServer().listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
  const sink = spawn("/usr/bin/python3", ["-u", "-m", "aiosmtpd", "-n", "-l", `127.0.0.1:${port}`],
                     { stdio: ["ignore", "pipe", "inherit"] });
  sink.received = "";
  sink.stdout.on("data", (chunk) => { sink.received += chunk; });
  for (let i = 0; i < 200; i++) {
    const up = await new Promise((resolve) => {
      const c = connect(port, "127.0.0.1", () => { c.destroy(); resolve(true); });
      c.once("error", () => resolve(false));
    });
    if (up) return { sink, port };
    await new Promise((r) => setTimeout(r, 50));
  }
  sink.kill();
  throw new Error("the SMTP sink did not start");
}

const cliente = sql("SELECT NumeroIdentificacion, CorreoElectronico FROM terceros WHERE Categoria = 'Cliente' AND " +
                    "Activo = 1 AND CorreoElectronico LIKE '%@%' ORDER BY Id LIMIT 1")[0];
const plu = sql("SELECT Plu FROM productos p WHERE Tipo = 'Producto terminado' AND Activo = 1 AND " +
                "NOT EXISTS (SELECT 1 FROM componentes c WHERE c.Padre = p.Plu) AND " +
                "NOT EXISTS (SELECT 1 FROM productos_codigos k WHERE k.Plu = p.Plu) ORDER BY Id LIMIT 1")[0].Plu;
const empresa = sql("SELECT RazonSocial FROM empresas ORDER BY Id LIMIT 1")[0].RazonSocial;

const F = "TFormularioDocumentosForm", P = "TFormaPagoDocumentosForm", V = "TReportForm";
const { sink, port } = await startSink();
process.env.VQ_TEST_SMTP = `127.0.0.1:${port}`;
let numero;
try {
  await withApp("", async (page) => {
    const pdfs = [];
    page.on("response", (r) => {
      if ((r.headers()["content-type"] ?? "").startsWith("application/pdf")) pdfs.push(r);
    });
    numero = await openNewInvoice(page, demo, "BodegaPrincipal");

    // The customer first, then one line of two units at 1.000.
    await page.click(w("editTercero", F));
    await page.keyboard.press("Control+A");
    await page.keyboard.type(cliente.NumeroIdentificacion);
    await page.keyboard.press("Tab");
    await page.waitForFunction((s) => document.querySelector(s)?.textContent.trim() !== "", w("labelNombreTercero", F));
    await page.click(w("editCodigo", F));
    await typeAndTab(page, "editCodigo", plu);
    await typeAndTab(page, "editPrecio", "1000");
    await typeAndTab(page, "editDescuento", "0");
    await typeAndTab(page, "editCantidad", "2");
    await expectText(page, w("labelItems", F), "Items: 1");

    // Paid with 5.000 in cash: 3.000 of change, and the window closes.
    await page.click(w("botonFormaPago", F));
    await typeAndTab(page, "editEfectivo", "5000");
    await page.waitForFunction((s) => /3\.000/.test(document.querySelector(s)?.value ?? ""), w("editCambio", P));
    await page.click(w("botonRegistrar", P));
    await page.locator(w("botonRegistrar", P)).waitFor({ state: "hidden" });

    // Printed: the viewer shows the PDF the server made for this session.
    await page.click(w("botonImprimir", F));
    await page.locator(w("urlPdf", V)).waitFor();
    for (let i = 0; i < 200 && !pdfs.length; i++) await page.waitForTimeout(50);
    if (!pdfs.length) throw new Error("the viewer loaded no PDF");
    // The browser's PDF viewer stands in for the body it received, so the file is read again
    // through the same session-checked address.
    const again = await page.request.get(pdfs[0].url());
    const body = await again.body();
    if (!again.ok() || body.subarray(0, 5).toString() !== "%PDF-" || Number(pdfs[0].headers()["content-length"]) !== body.length)
      throw new Error(`the viewer's file is not the PDF: ${again.status()} ${body.length} bytes`);

    // Mailed to the customer through the sink.
    await page.click(w("botonMail", V));
    await expectText(page, ".vq-message-text", "CONFIRMACIÓN: Desea enviar por correo electrónico este documento adjunto?");
    await page.click('.vq-message [data-answer="yes"]');
    await expectText(page, ".vq-message-text", "EXITO: Documento enviado exitosamente");
    await page.click('.vq-message [data-answer="ok"]');
  });
} finally {
  sink.kill();
}

const fallas = [];
const h = sql(`SELECT Total, Efectivo, Cambio, Credito FROM documentos_maestro WHERE Documento = 'FV' AND Numero = ${numero} ` +
              `AND Tercero = '${cliente.NumeroIdentificacion}'`)[0] ?? {};
if (Number(h.Total) !== 2000 || Number(h.Efectivo) !== 5000 || Number(h.Cambio) !== 3000 || Number(h.Credito) !== 0)
  fallas.push(`payment columns ${JSON.stringify(h)}, expected total 2000, cash 5000, change 3000`);
const mail = sink.received;
if (!mail.includes(`Subject: Factura de Venta ${empresa}`)) fallas.push(`no mail with the invoice's subject:\n${mail}`);
if (!mail.includes(cliente.CorreoElectronico)) fallas.push(`the mail was not addressed to ${cliente.CorreoElectronico}`);
if (!/Content-Type: application\/pdf/i.test(mail) || !mail.includes(`Factura de Venta No.${numero} `))
  fallas.push("the mail carries no PDF under the invoice's name");
if (fallas.length) throw new Error(fallas.join("\n"));
console.log("payment and print journey: passed");
