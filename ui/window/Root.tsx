import { useEffect } from 'react';
import { APP_TITLE } from './identity';

export function Root() {
  useEffect(() => {
    document.title = APP_TITLE;
  }, []);
  return <div className="loading-screen">加载中…</div>;
}
