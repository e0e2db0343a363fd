import type { ReactNode } from 'react';
import { useWorkbench } from '../workbenchStore';
import { SearchHits } from './SearchHits';
import './search.css';

/**
 * The conversation list (`children`, its scroll box) with the search hits laid
 * over it while the search text is not blank. The list stays mounted, hidden,
 * under the hits: a search starting or ending mounts or unmounts the hit rows
 * only, and the list comes back with its rows, sizes and scroll position as
 * they were. Only this wrapper redraws when a search starts or ends; the list
 * it is given is the same element, so it is not drawn again.
 */
export function ListUnderSearch({ onChosen, children }: { onChosen?: () => void; children: ReactNode }) {
  const searching = useWorkbench((s) => s.search.trim() !== '');
  return (
    <div className="list-under-search">
      <div className="list-under-search-list" data-covered={searching || undefined}>
        {children}
      </div>
      {searching && <SearchHits onChosen={onChosen} />}
    </div>
  );
}
