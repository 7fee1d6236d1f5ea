// Boots the page: opens the session's first event and wires page-wide events.
import "tabulator-tables/dist/css/tabulator_simple.min.css";
import "./theme.css";
import { app, restoreValues, takeValues, topForm } from "./app";
import { Channel } from "./channel";
import { onKeyDown } from "./keys";
import { showMessage } from "./messages";
import { applyOps } from "./ops";
import { showBusy, showLoading } from "./status";

function mainForm() {
  for (const form of app.forms.values()) if (form.props.main) return form;
  return undefined;
}

function meta(name: string): string {
  return document.querySelector<HTMLMetaElement>(`meta[name="${name}"]`)?.content ?? "";
}

function boot() {
  const token = meta("vq-token");
  const desktop = document.createElement("div");
  desktop.id = "vq-desktop";
  document.body.appendChild(desktop);

  app.channel = new Channel(token);
  app.channel.useValues(takeValues, restoreValues);
  app.channel.stamp = () => app.userMoves;
  app.channel.onAnswer = (answer, raisedAt) => {
    if (answer.ops) applyOps(answer.ops, app.userMoves !== raisedAt);
  };
  app.channel.onBusy = showBusy;
  app.channel.onTooLarge = (file) =>
    showMessage({ text: meta(file ? "vq-file-too-large" : "vq-too-large"), buttons: [meta("vq-ok")] });

  window.addEventListener("keydown", onKeyDown, true);

  // The focus stays inside a modal window (message boxes are above it).
  document.addEventListener("focusin", (e) => {
    const top = topForm();
    const target = e.target as HTMLElement;
    if (top?.props.modal && !top.el.contains(target) && !target.closest(".vq-message-veil")) top.focusFirst();
  });

  let resizeTimer = 0;
  window.addEventListener("resize", () => {
    window.clearTimeout(resizeTimer);
    resizeTimer = window.setTimeout(() => {
      const form = mainForm();
      if (form?.isShown())
        void app.channel.send({ k: "resize", f: form.name, pw: window.innerWidth, ph: window.innerHeight });
    }, 200);
  });

  window.addEventListener("pagehide", () => {
    for (const form of app.forms.values())
      if (form.custom.has("SessionClosed")) app.channel.beacon({ k: "custom", f: form.name, name: "SessionClosed" });
  });

  void app.channel
    .send({ k: "start", sw: screen.width, sh: screen.height, pw: window.innerWidth, ph: window.innerHeight })
    .then(() => showLoading(false));
}

boot();
