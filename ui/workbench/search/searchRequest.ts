// The window event that the search shortcut sends; the window makes the
// conversation column visible and the column opens its search box.
export const SEARCH_REQUEST_EVENT = 'vesko:search-request';

export function requestSearch(win: Window = window): void {
  win.dispatchEvent(new Event(SEARCH_REQUEST_EVENT));
}
