// Modals and confirmation dialogs stack in the order they open; only the
// topmost one reacts to keys and backdrop presses.

export interface LayerStack {
  push(id: string): void;
  remove(id: string): void;
  isTop(id: string): boolean;
  size(): number;
}

export function createLayerStack(): LayerStack {
  const ids: string[] = [];
  return {
    push(id) {
      const at = ids.indexOf(id);
      if (at >= 0) ids.splice(at, 1);
      ids.push(id);
    },
    remove(id) {
      const at = ids.indexOf(id);
      if (at >= 0) ids.splice(at, 1);
    },
    isTop(id) {
      return ids.length > 0 && ids[ids.length - 1] === id;
    },
    size() {
      return ids.length;
    },
  };
}

/** The one stack shared by every dialog of the page. */
export const dialogStack = createLayerStack();
