// The page's first script: small on purpose. It begins reading the database and
// only then loads the app (which the page already fetches beside it), so the
// database answers while the browser compiles and runs the app's code. It imports
// the read's module by its file, not through the folder's index, to stay small.
import { beginStartupRead } from './workbench/startupRead';

beginStartupRead();
void import('./app');
