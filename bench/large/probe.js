// Injected before any page script: times from an input event (a key or a click)
// to the first painted frame in which a named condition holds. The condition is
// checked once per animation frame, so a blocked main thread delays the answer
// exactly as it delays what the user sees. Also records long tasks.
(() => {
  // Called from an animation frame callback, a posted message runs once that frame is painted.
  const afterPaint = () =>
    new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(null);
    });
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const text = (element) => (element ? element.textContent ?? '' : '');
  const activeTitle = () => text(document.querySelector('.conversation-title[aria-current="true"]'));
  const rowTitled = (title) =>
    [...document.querySelectorAll('.conversation-item')].find((row) => text(row.querySelector('.conversation-title')) === title);

  const conditions = {
    /** Any frame after the input: keystroke to paint. */
    painted: () => true,
    /** The conversation is active and the card of message `id` is on the page (no id: the empty area). */
    open: ({ title, id }) =>
      activeTitle() === title &&
      document.querySelector(id ? `.message-card[data-message-id="${id}"]` : '.message-area-empty') !== null,
    /** The conversation is the active one. */
    active: ({ title }) => activeTitle() === title,
    /**
     * The newest card (the last on the page) shows `text`. Only that card is read: reading
     * every card's text each frame costs the probe itself 5–40 ms per frame with a
     * 200 000-character card mounted, which would be counted against the app.
     */
    card: ({ text: wanted }) => {
      const cards = document.querySelectorAll('.message-card');
      return cards.length > 0 && text(cards[cards.length - 1]).includes(wanted);
    },
    /** The app's hit list marks `query`. */
    hits: ({ query }) =>
      [...document.querySelectorAll('.search-hits mark')].some((mark) => text(mark).toLowerCase() === query),
    /** The bare hit list answers `query`. */
    baselineHits: ({ query }) => document.querySelector(`.baseline-hits[data-query="${CSS.escape(query)}"]`) !== null,
    rowColor: ({ title, color }) => {
      const dot = rowTitled(title)?.querySelector('.conversation-dot');
      return dot !== undefined && dot !== null && getComputedStyle(dot).backgroundColor === color;
    },
    rowShown: ({ title }) => rowTitled(title) !== undefined,
    rowGone: ({ title }) => rowTitled(title) === undefined,
  };

  let armed = null;
  const onInput = (event) => {
    if (armed && armed.start === null) armed.start = event.timeStamp;
  };
  addEventListener('keydown', onInput, true);
  addEventListener('click', onInput, true);

  const longTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longTasks.push({ start: entry.startTime, duration: entry.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch {
    // No long-task timing in this engine.
  }

  const runs = new Map();
  let nextRun = 0;

  /**
   * Waits for the next input, then for the painted frame where `name` holds; after
   * `timeout` ms from the input (or from arming, when no input came), gives up with
   * what has passed and `timedOut`.
   */
  async function afterInput(mine, name, arg, timeout) {
    const armedAt = performance.now();
    for (;;) {
      await frame();
      if (mine.start !== null && conditions[name](arg)) break;
      const now = performance.now();
      if (now - (mine.start ?? armedAt) > timeout) {
        if (armed === mine) armed = null;
        // A page too busy to take the input at all: timed from when it was armed.
        const start = mine.start ?? armedAt;
        return { start, end: now, ms: now - start, timedOut: true };
      }
    }
    const end = await afterPaint();
    if (armed === mine) armed = null;
    return { start: mine.start, end, ms: end - mine.start };
  }

  window.__probe = {
    /**
     * Arms the probe for the next input and returns a run id for `result`. The
     * caller sends the input only after this returned, so the input can never
     * arrive before the probe listens for it.
     */
    arm(name, arg, timeout = 120_000) {
      const mine = { start: null };
      armed = mine;
      const id = nextRun++;
      runs.set(id, afterInput(mine, name, arg, timeout));
      return id;
    },
    /** The timing of an armed run: from its input to the painted frame where its condition holds. */
    result(id) {
      const run = runs.get(id);
      runs.delete(id);
      return run;
    },
    /** Resolves with the time from navigation start to the painted frame where `name` holds. */
    async sinceStart(name, arg, timeout = 600_000) {
      const deadline = performance.now() + timeout;
      for (;;) {
        await frame();
        if (document.readyState !== 'loading' && conditions[name](arg)) return afterPaint();
        if (performance.now() > deadline) throw new Error(`${name} ${JSON.stringify(arg)} did not hold in time`);
      }
    },
    /** The longest task that ran between the two times (long tasks are reported a little late). */
    longestTask: (from, to) =>
      Math.max(0, ...longTasks.filter((t) => t.start < to && t.start + t.duration > from).map((t) => t.duration)),
  };
})();
