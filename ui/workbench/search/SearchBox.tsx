import { Search } from 'lucide-react';
import type { Ref } from 'react';
import { useWorkbench } from '../workbenchStore';
import { noteKeystroke } from './keystrokeClock';
import './search.css';

/** The search field between the conversation column's header and its list. */
export function SearchBox({ inputRef, onClose }: { inputRef: Ref<HTMLInputElement>; onClose(): void }) {
  const search = useWorkbench((s) => s.search);
  const setSearch = useWorkbench((s) => s.setSearch);
  return (
    <div className="search-box">
      <Search className="search-box-icon" aria-hidden="true" />
      <input
        ref={inputRef}
        className="search-box-field"
        type="text"
        aria-label="搜索全部对话"
        placeholder="搜索全部对话"
        value={search}
        autoFocus
        onKeyDown={(event) => noteKeystroke(event.timeStamp)}
        onChange={(event) => setSearch(event.target.value)}
      />
      <button type="button" className="search-box-close" aria-label="关闭搜索" title="关闭搜索" onClick={onClose}>
        ×
      </button>
    </div>
  );
}
