// A small W3C WebDriver client over fetch, enough to drive the desktop shell
// through WebKitWebDriver.

export interface DriverOptions {
  /** e.g. http://127.0.0.1:4444 */
  url: string;
  binary: string;
}

interface WireResponse {
  value: unknown;
}

export class WebDriverError extends Error {}

async function request(method: string, url: string, body?: unknown): Promise<unknown> {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? undefined : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const payload = (await response.json()) as WireResponse;
  if (!response.ok) {
    const value = payload.value as { error?: string; message?: string } | undefined;
    throw new WebDriverError(`${method} ${url}: ${value?.error ?? response.status} ${value?.message ?? ''}`);
  }
  return payload.value;
}

export class Session {
  private constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  /** Starts the app (the driver launches it) and opens a session on its window. */
  static async start(options: DriverOptions): Promise<Session> {
    const value = (await request('POST', `${options.url}/session`, {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: options.binary, args: ['--automation'] },
        },
      },
    })) as { sessionId: string };
    return new Session(options.url, value.sessionId);
  }

  private path(suffix: string): string {
    return `${this.base}/session/${this.id}${suffix}`;
  }

  title(): Promise<string> {
    return request('GET', this.path('/title')) as Promise<string>;
  }

  url(): Promise<string> {
    return request('GET', this.path('/url')) as Promise<string>;
  }

  windowRect(): Promise<{ x: number; y: number; width: number; height: number }> {
    return request('GET', this.path('/window/rect')) as Promise<{ x: number; y: number; width: number; height: number }>;
  }

  setWindowRect(rect: { width: number; height: number }): Promise<unknown> {
    return request('POST', this.path('/window/rect'), rect);
  }

  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return request('POST', this.path('/execute/sync'), { script, args }) as Promise<T>;
  }

  /** Runs an async function body; its resolved value is the result. */
  executeAsync<T>(body: string, args: unknown[] = []): Promise<T> {
    const script = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
        .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`;
    return (request('POST', this.path('/execute/async'), { script, args }) as Promise<
      { ok: true; value: T } | { ok: false; error: string }
    >).then((answer) => {
      if (!answer.ok) throw new WebDriverError(`page script failed: ${answer.error}`);
      return answer.value;
    });
  }

  /** The first element matching a CSS selector, or an XPath when `using` says so. */
  async find(selector: string, using: 'css selector' | 'xpath' = 'css selector'): Promise<Element> {
    const value = (await request('POST', this.path('/element'), { using, value: selector })) as Record<string, string>;
    return new Element(this.path(`/element/${Object.values(value)[0]}`));
  }

  /**
   * Presses keys where the focus is, without moving the caret first. Each character is
   * pressed and released; WebDriver key codes such as '\uE009' (Control) stay held until
   * the null key '\uE000' or the end.
   */
  async typeKeys(text: string): Promise<void> {
    const held: string[] = [];
    const actions: { type: 'keyDown' | 'keyUp'; value: string }[] = [];
    const modifiers = new Set(['\uE008', '\uE009', '\uE00A', '\uE03D']); // Shift, Control, Alt, Meta
    for (const key of text) {
      if (key === '\uE000') {
        actions.push(...held.splice(0).reverse().map((value) => ({ type: 'keyUp' as const, value })));
      } else if (modifiers.has(key)) {
        held.push(key);
        actions.push({ type: 'keyDown', value: key });
      } else {
        actions.push({ type: 'keyDown', value: key }, { type: 'keyUp', value: key });
      }
    }
    actions.push(...held.reverse().map((value) => ({ type: 'keyUp' as const, value })));
    await request('POST', this.path('/actions'), { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  /** Closes the current window, as its close button would. */
  closeWindow(): Promise<unknown> {
    return request('DELETE', this.path('/window'));
  }

  /** Ends the session; the driver closes the app. */
  async stop(): Promise<void> {
    await request('DELETE', this.path(''));
  }
}

/** An element found in the page; its reference goes stale when the page re-renders it. */
export class Element {
  constructor(private readonly base: string) {}

  click(): Promise<unknown> {
    return request('POST', `${this.base}/click`, {});
  }
}

/** Waits until `probe` returns a truthy value, or fails after `timeoutMs`. */
export async function waitFor<T>(probe: () => Promise<T>, timeoutMs = 10_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let last: unknown;
  while (Date.now() < deadline) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (error) {
      last = error;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`timed out after ${timeoutMs} ms${last ? `: ${String(last)}` : ''}`);
}
