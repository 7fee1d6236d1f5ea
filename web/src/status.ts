// Page-wide indicators: the loading text, the unstable-connection banner and the busy mask.
const kLoading = "Cargando...";
const kUnstable = "Su conexión a internet está inestable...";

function banner(id: string, text: string, className: string): HTMLElement {
  let el = document.getElementById(id);
  if (!el) {
    el = document.createElement("div");
    el.id = id;
    el.className = className;
    el.textContent = text;
    document.body.appendChild(el);
  }
  return el;
}

export function showLoading(on: boolean) {
  banner("vq-loading", kLoading, "vq-loading").hidden = !on;
}

export function showUnstable(on: boolean) {
  banner("vq-unstable", kUnstable, "vq-unstable").hidden = !on;
}

export function showBusy(text: string | null) {
  const mask = banner("vq-busy", "", "vq-busy");
  mask.hidden = text === null;
  if (text !== null) {
    let label = mask.firstElementChild as HTMLElement | null;
    if (!label) {
      label = document.createElement("div");
      label.className = "vq-busy-text";
      mask.appendChild(label);
    }
    label.textContent = text || kLoading;
  }
}
