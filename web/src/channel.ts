// The one line to the server: requests go one at a time, in order, each with the values the
// user changed since the previous one. A request that cannot reach the server is sent again,
// unchanged, until it does (the server answers a repeated request without running it twice).
import type { Answer, EventSpec } from "./types";
import { showUnstable } from "./status";

type ValueSource = () => [string, string, unknown][];

interface Pending {
  event: EventSpec;
  file?: File;
  busy?: string;
  guard?: () => boolean;
  stamp: number;
  resolve: (answer: Answer | null) => void;
}

export class Channel {
  private seq = 0;
  private queue: Pending[] = [];
  private running = false;
  private values: ValueSource = () => [];
  private restore: (values: [string, string, unknown][]) => void = () => {};
  // The stamp of the moment an event was raised is handed back with its answer.
  stamp: () => number = () => 0;
  onAnswer: (answer: Answer, raisedAt: number) => void = () => {};
  onBusy: (text: string | null) => void = () => {};
  // The server refused the request for its size before reading it; nothing of it was taken.
  onTooLarge: (file: boolean) => void = () => {};

  constructor(private token: string) {}

  useValues(take: ValueSource, restore: (values: [string, string, unknown][]) => void) {
    this.values = take;
    this.restore = restore;
  }

  // Queues an event; resolves with the server's answer (null when dropped or refused).
  send(event: EventSpec, options: { file?: File; busy?: string; guard?: () => boolean } = {}) {
    return new Promise<Answer | null>((resolve) => {
      this.queue.push({ event, ...options, stamp: this.stamp(), resolve });
      void this.pump();
    });
  }

  // For page unload: the browser may not wait for an answer.
  beacon(event: EventSpec) {
    const body = JSON.stringify({ t: this.token, seq: this.seq + 1, v: this.values(), e: event });
    navigator.sendBeacon("/ui/event", body);
  }

  private async pump() {
    if (this.running) return;
    this.running = true;
    while (this.queue.length > 0) {
      const item = this.queue.shift()!;
      if (item.guard && !item.guard()) {
        item.resolve(null);
        continue;
      }
      item.resolve(await this.deliver(item));
    }
    this.running = false;
  }

  private async deliver(item: Pending): Promise<Answer | null> {
    const values = this.values();
    const request = { t: this.token, seq: this.seq + 1, v: values, e: item.event };
    const slow = window.setTimeout(() => this.onBusy(item.busy ?? ""), item.busy ? 0 : 600);
    try {
      const { status, answer } = await this.post(request, item.file);
      if (status === 200) this.seq++;
      if (status >= 400 && !answer.ops) {
        // Refused before anything changed: the values stay for the next request, unless
        // they are what made the request too large; sent again they would block every
        // later request. (A value the server refuses comes back with a message instead.)
        console.warn("vq: refused", answer.error, item.event);
        if (status !== 413) this.restore(values);
        else this.onTooLarge(!!item.file);
      }
      this.onAnswer(answer, item.stamp);
      return status === 200 ? answer : null;
    } finally {
      window.clearTimeout(slow);
      this.onBusy(null);
    }
  }

  private async post(request: object, file?: File): Promise<{ status: number; answer: Answer }> {
    for (let attempt = 0; ; attempt++) {
      try {
        const response = file
          ? await fetch("/ui/upload", {
              method: "POST",
              credentials: "same-origin",
              headers: {
                "X-Event": encodeURIComponent(JSON.stringify(request)),
                "X-File-Name": encodeURIComponent(file.name),
              },
              body: file,
            })
          : await fetch("/ui/event", {
              method: "POST",
              credentials: "same-origin",
              headers: { "Content-Type": "application/json" },
              body: JSON.stringify(request),
            });
        if (response.status >= 502 && response.status <= 504) throw new Error(`status ${response.status}`);
        const text = await response.text();
        showUnstable(false);
        let answer: Answer = {};
        try {
          answer = JSON.parse(text);
        } catch {
          answer = { error: text };
        }
        return { status: response.status, answer };
      } catch {
        showUnstable(true);
        await new Promise((r) => setTimeout(r, Math.min(10000, 500 * 2 ** Math.min(attempt, 5))));
      }
    }
  }
}
