import { useEffect, useRef, useState } from 'react';
import { useWorkbench } from '../workbenchStore';
import { searchIndexFor } from './searchIndex';
import { SEARCH_REQUEST_EVENT } from './searchRequest';

/**
 * Whether the conversation column's search box is open. A search request opens
 * it and, on the next frame (once the window has shown the column), focuses the
 * field with its text selected. Closing clears the search text.
 */
export function useSearchBox() {
  // A column mounted anew (the window crossed the narrow width) keeps a running search on screen.
  const [open, setOpen] = useState(() => useWorkbench.getState().search.trim() !== '');
  const [focusRequest, setFocusRequest] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const onRequest = () => {
      setOpen(true);
      setFocusRequest((n) => n + 1);
    };
    window.addEventListener(SEARCH_REQUEST_EVENT, onRequest);
    return () => window.removeEventListener(SEARCH_REQUEST_EVENT, onRequest);
  }, []);

  // Reading the texts takes a while on a large corpus: start as the box opens,
  // so that much of it is done by the time the first key is typed.
  useEffect(() => {
    if (open) searchIndexFor().refresh().catch(() => undefined);
  }, [open]);
  useEffect(() => {
    if (focusRequest === 0) return;
    const frame = requestAnimationFrame(() => {
      inputRef.current?.focus();
      inputRef.current?.select();
    });
    return () => cancelAnimationFrame(frame);
  }, [focusRequest]);

  const close = () => {
    setOpen(false);
    useWorkbench.getState().setSearch('');
  };
  const toggle = () => (open ? close() : setOpen(true));

  return { open, toggle, close, inputRef };
}
