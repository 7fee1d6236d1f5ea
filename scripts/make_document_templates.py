#!/usr/bin/env python3
"""Writes the commercial-document templates of reports/Originales/ from "Factura de Venta.fr3".

Run by hand after changing the sales invoice's layout; the output is committed:
    python3 scripts/make_document_templates.py

Every document shares the invoice's pages, bands and "Papel" rule; only the title, the type
code of its queries and the captions that name the counterpart or the sale differ. A
replacement that no longer finds its text stops the script, so a changed invoice never yields
templates that silently keep the invoice's words.
"""
import pathlib
import sys

FOLDER = pathlib.Path(__file__).resolve().parent.parent / "reports" / "Originales"
SOURCE = "Factura de Venta"

SALE = {"counterpart": "Cliente", "anonymous": "Consumidor final", "thanks": "Gracias por su compra"}
PURCHASE = {"counterpart": "Proveedor", "anonymous": "Proveedor ocasional", "thanks": "Documento de compra"}

# name, code, side, caption of the due date, what the seller line says
DOCUMENTS = [
    ("Cotizacion", "CT", SALE, "Válida hasta:", "Vendedor:"),
    ("Orden de Pedido", "PD", SALE, "Vence:", "Vendedor:"),
    ("Remision de Venta", "RV", SALE, "Vence:", "Vendedor:"),
    ("Orden de Compra", "OC", PURCHASE, "Entrega:", "Comprador:"),
    ("Remision de Compra", "RC", PURCHASE, "Vence:", "Comprador:"),
    ("Factura de Compra", "FC", PURCHASE, "Vence:", "Comprador:"),
]

# Text of the resolution memos: only a sales invoice prints the invoicing resolution.
RESOLUTION_MEMOS = ("ResolucionTexto", "ResolucionPos")

# The supplier's own invoice number, on a line of its own under the delivery note.
SUPPLIER_INVOICE = ("&#13;&#10;[IIF((&#60;Maestro.&#34;FacturaProveedor&#34;&#62; &#60;&#62; '') and "
                    "(&#60;Maestro.&#34;FacturaProveedor&#34;&#62; &#60;&#62; '0'), "
                    "'Factura proveedor No. ' + &#60;Maestro.&#34;FacturaProveedor&#34;&#62;, '')]")
DELIVERY_NOTE = ("[IIF((&#60;Maestro.&#34;Remision&#34;&#62; &#60;&#62; '') and "
                 "(&#60;Maestro.&#34;Remision&#34;&#62; &#60;&#62; '0'), "
                 "'   Remisión No. ' + &#60;Maestro.&#34;Remision&#34;&#62;, '')]")


def replace(text, old, new, name):
    if old not in text:
        sys.exit(f"{name}: '{old[:60]}' is no longer in {SOURCE}.fr3")
    return text.replace(old, new)


def without_text(text, memo, name):
    start = text.find(f'Name="{memo}"')
    if start < 0:
        sys.exit(f"{name}: no object {memo} in {SOURCE}.fr3")
    begin = text.index(' Text="', start)
    end = text.index('"', begin + len(' Text="'))
    return text[:begin] + ' Text=""' + text[end + 1:]


def document(source, name, code, side, due, seller):
    t = source
    t = replace(t, f'ReportOptions.Name="{SOURCE}"', f'ReportOptions.Name="{name}"', name)
    t = replace(t, "Documento = 'FV'", f"Documento = '{code}'", name)
    t = replace(t, '"FACTURA DE VENTA"', f'"{name.upper()}"', name)
    t = replace(t, "FACTURA DE VENTA No.", f"{name.upper()} No.", name)
    t = replace(t, "'Consumidor final'", f"'{side['anonymous']}'", name)
    t = replace(t, "Cliente: [IIF", f"{side['counterpart']}: [IIF", name)
    t = replace(t, "Gracias por su compra", side["thanks"], name)
    t = replace(t, "Vence: [Maestro", f"{due} [Maestro", name)
    t = replace(t, "Vendedor: [Maestro", f"{seller} [Maestro", name)
    if side is PURCHASE and code in ("RC", "FC"):
        t = replace(t, DELIVERY_NOTE, DELIVERY_NOTE + SUPPLIER_INVOICE, name)
    for memo in RESOLUTION_MEMOS:
        t = without_text(t, memo, name)
    return t


def main():
    source = (FOLDER / f"{SOURCE}.fr3").read_text(encoding="utf-8")
    for name, code, side, due, seller in DOCUMENTS:
        (FOLDER / f"{name}.fr3").write_text(document(source, name, code, side, due, seller), encoding="utf-8")
        print(f"{name}.fr3")


if __name__ == "__main__":
    main()
