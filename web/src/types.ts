// Shapes of what the server sends.
export type Props = Record<string, any>;

export interface WidgetPlan {
  w: string;
  k: string;
  in: string;
  p: Props;
}

export interface Op {
  op: string;
  f?: string;
  w?: string;
  p?: Props;
  ws?: WidgetPlan[];
  [key: string]: any;
}

export interface Answer {
  seq?: number;
  ops?: Op[];
  rows?: { f: string; w: string; start: number; total: number; ver: number; data: Record<string, any>[] };
  refused?: { f: string; w: string; row: number; field: string; text: string };
  error?: string;
}

// The event part of a request: kind, form, control and the kind's own fields.
export interface EventSpec {
  k: string;
  f?: string;
  w?: string;
  [key: string]: any;
}
